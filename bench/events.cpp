// bench_events: cost of raising events through the dispatcher, against calling the same callbacks directly.
//
// BM_RaiseNoListener also counts heap allocations per raise (counter "allocs"), through a replaced
// global operator new; the figure must stay 0. BM_Lookup* compare the two ways of keying the typed
// channel by record type: a per-type address (what the dispatcher uses) and std::type_index.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/framework/EventType.h"

namespace {
// Switched on just around a timed loop, so set-up and the library's own work are not counted. Both
// are plain variables, which relies on the benchmarks running on one thread.
bool countAllocations = false;
long allocations = 0;
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the allocator for the whole program, so allocations inside the dispatcher and the
// standard containers come through here as well. The default array form forwards to this one.
void* operator new(std::size_t size) {
  if (countAllocations) ++allocations;
  // malloc(0) may return null, which would look like a failed allocation, so a request for nothing
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above comes from malloc and has to go back through free. The sized form
// below is needed too, because the compiler may call either one.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// The receiver used by the listener benchmarks. Its running total gives each call an effect that
// can be kept alive after the loop.
struct Wallet {
  long total = 0;
  void OnValueChange(EventKey::CoinChange record) { total += record.numberChange; }
};

void BM_RaiseNoListener(benchmark::State& state) {
  auto& events = EventDispatcher::Instance();
  // The dispatcher is one shared instance, so listeners left from elsewhere would turn this into a
  // measurement of their calls.
  events.RemoveAllListener();
  events.Dispatch(EventKey::CoinChange{0});  // warm: the observer exists
  // Reset after the warm-up raise, so that what the first dispatch allocates is left out. The
  // library may also run this function several times while it settles the iteration count, and
  // each run has to start from zero.
  allocations = 0;
  countAllocations = true;
  int coins = 0;
  for (auto _ : state) {
    events.Dispatch(EventKey::CoinChange{++coins});
    benchmark::ClobberMemory();
  }
  countAllocations = false;
  // kAvgIterations divides the total by the number of iterations, which makes it allocations per
  // raise: 500 allocations in 1,000 raises would show as 0.5.
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaiseNoListener);

void BM_RaiseTenListeners(benchmark::State& state) {
  auto& events = EventDispatcher::Instance();
  events.RemoveAllListener();
  // Sized once and never grown, because the registrations below keep the address of each wallet.
  std::vector<Wallet> wallets(10);
  for (Wallet& w : wallets) events.RegisterListener<EventKey::CoinChange>(&w, &Wallet::OnValueChange);
  // There is no warm-up raise here, so anything the first dispatch allocates is counted and spread
  // over the iterations.
  allocations = 0;
  countAllocations = true;
  for (auto _ : state) {
    // One iteration is one raise that reaches ten wallets, so the time compares directly with one
    // pass over the ten callbacks in BM_TenStdFunctions.
    events.Dispatch(EventKey::CoinChange{1});
    benchmark::ClobberMemory();
  }
  countAllocations = false;
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // Makes a total observable, so the optimiser cannot discard the additions as unused.
  benchmark::DoNotOptimize(wallets[9].total);
  // The listeners point into the local vector, so they must go before it is destroyed; a later
  // raise would otherwise reach dead wallets.
  events.RemoveAllListener();
}
BENCHMARK(BM_RaiseTenListeners);

// The baseline without a dispatcher: the same ten receivers and the same handler, called from a
// plain vector. The lambdas capture the vector's elements by reference, which stay put because the
// vector never grows.
void BM_TenStdFunctions(benchmark::State& state) {
  std::vector<Wallet> wallets(10);
  std::vector<std::function<void(const EventKey::CoinChange&)>> callbacks;
  for (Wallet& w : wallets)
    callbacks.emplace_back([&w](const EventKey::CoinChange& r) { w.OnValueChange(r); });
  for (auto _ : state) {
    const EventKey::CoinChange record{1};
    for (auto& callback : callbacks) callback(record);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(wallets[9].total);
}
BENCHMARK(BM_TenStdFunctions);

// The same loop where each callback reaches its receiver through a member function pointer held at
// run time, as every registered listener does: the part of the gap that is the call itself.
void BM_TenStdFunctionsViaMemberPointer(benchmark::State& state) {
  std::vector<Wallet> wallets(10);
  std::vector<std::function<void(const EventKey::CoinChange&)>> callbacks;
  void (Wallet::*operation)(EventKey::CoinChange) = &Wallet::OnValueChange;
  // Makes the compiler treat the pointer as unknown. Without this it could see the one possible
  // target and inline the call, and the loop would measure the same thing as the one before.
  benchmark::DoNotOptimize(operation);
  for (Wallet& w : wallets) {
    callbacks.emplace_back(
        [receiver = &w, operation](const EventKey::CoinChange& r) { (receiver->*operation)(r); });
  }
  for (auto _ : state) {
    const EventKey::CoinChange record{1};
    for (auto& callback : callbacks) callback(record);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(wallets[9].total);
}
BENCHMARK(BM_TenStdFunctionsViaMemberPointer);

// Registration and removal of one listener among ten: the cost a component pays at creation and
// destruction.
void BM_RegisterAndRemove(benchmark::State& state) {
  auto& events = EventDispatcher::Instance();
  events.RemoveAllListener();
  // Ten wallets stay registered throughout; the eleventh, at index 10, is the one that comes and
  // goes.
  std::vector<Wallet> wallets(11);
  for (int i = 0; i < 10; ++i)
    events.RegisterListener<EventKey::CoinChange>(&wallets[i], &Wallet::OnValueChange);
  for (auto _ : state) {
    // The pair leaves the list at ten listeners after each pass, so every iteration meets the same
    // state. The reported time covers both calls together.
    events.RegisterListener<EventKey::CoinChange>(&wallets[10], &Wallet::OnValueChange);
    events.RemoveListener<EventKey::CoinChange>(&wallets[10], &Wallet::OnValueChange);
  }
  events.RemoveAllListener();
}
BENCHMARK(BM_RegisterAndRemove);

// Lookup of one kind among the 37 of the catalogue.
template <class... Records>
struct Kinds {};
using Catalogue =
    Kinds<EventKey::PetRescueCountParam, EventKey::PetRescueRewardParam, EventKey::ConditionLv,
          EventKey::EndGame, EventKey::TapControl, EventKey::ShowResult, EventKey::EatFood,
          EventKey::EatHidding, EventKey::CollectCannon, EventKey::ActiveElectric, EventKey::ActiveLaser,
          EventKey::PlayerElectrized, EventKey::PetRescueElectrized, EventKey::Teleport,
          EventKey::StartNewLevel, EventKey::ComingSoon, EventKey::CoinChange, EventKey::ChangeSpeed,
          EventKey::NotEnoughGold, EventKey::AdNotReady, EventKey::VisitArea, EventKey::StopVisitArea,
          EventKey::NotEligibleArea, EventKey::NewPetPopup, EventKey::OpenBox, EventKey::CloseGiftPet,
          EventKey::HasMove, EventKey::ChangeSkin, EventKey::ChangeTrail, EventKey::DoneTutSkin,
          EventKey::TutArea, EventKey::CheckWinDC, EventKey::WinDC, EventKey::ShowResultDC,
          EventKey::ComingSoonDogConnect, EventKey::UnlockXDogConnect, EventKey::StopPlayMode>;

// The unnamed Kinds argument carries no data and is there to let the compiler deduce the record
// types. The comma fold then runs in list order and numbers the kinds from 0, so CoinChange, the
// seventeenth, gets 16.
template <class... Records>
void FillByAddress(
    Kinds<Records...>,
    std::unordered_map<Vantrel::Observer::EventType, int, Vantrel::Observer::EventTypeHash>& map) {
  int i = 0;
  ((map[Vantrel::Observer::EventTypeOf<Records>()] = i++), ...);
}
// Same order and numbering as FillByAddress, so the two maps differ in key and hash but not in
// content.
template <class... Records>
void FillByTypeIndex(Kinds<Records...>, std::unordered_map<std::type_index, int>& map) {
  int i = 0;
  ((map[std::type_index(typeid(Records))] = i++), ...);
}

void BM_LookupByTypeAddress(benchmark::State& state) {
  std::unordered_map<Vantrel::Observer::EventType, int, Vantrel::Observer::EventTypeHash> map;
  FillByAddress(Catalogue{}, map);
  for (auto _ : state) {
    // The key is made inside the loop on purpose of the comparison: getting the type's address is
    // part of what a lookup costs, just as building the type_index is in the benchmark below.
    auto found = map.find(Vantrel::Observer::EventTypeOf<EventKey::CoinChange>());
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_LookupByTypeAddress);

void BM_LookupByTypeIndex(benchmark::State& state) {
  std::unordered_map<std::type_index, int> map;
  FillByTypeIndex(Catalogue{}, map);
  for (auto _ : state) {
    auto found = map.find(std::type_index(typeid(EventKey::CoinChange)));
    // Keeps the search itself from being dropped, since nothing else reads the result.
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_LookupByTypeIndex);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
