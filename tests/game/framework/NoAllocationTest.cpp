// NoAllocationTest: a raise of a kind without listeners allocates nothing, counted by a replaced operator
// new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

namespace {
// Counted only while a test asks for it, so the rest of the program is unaffected.
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

// The pair below replaces the global allocation functions; GCC cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

template <class F>
long AllocationsOf(F&& f) {
  allocations = 0;
  counting = true;
  f();
  counting = false;
  return allocations;
}

TEST(NoAllocationTest, RaisesThatReachNobodyAllocateNothing) {
  auto& events = EventDispatcher::Instance();
  events.RemoveAllListener();
  // Never registered, and registered then emptied (an empty table stays behind).
  static int token = 0;
  events.RegisterListener<EventKey::ChangeSkin>(&token, [] {});
  events.RemoveListener<EventKey::ChangeSkin>(&token);
  // The integer channel's observer is made on its first use; that one allocation is not a raise's.
  events.Dispatch(0, std::any{});
  EXPECT_EQ(AllocationsOf([&] {
              for (int i = 0; i < 100; ++i) {
                events.Dispatch(EventKey::CoinChange{i});
                events.Dispatch(EventKey::ChangeSkin{i});
                events.Dispatch(1000 + i, std::any{});
              }
            }),
            0);
}

TEST(NoAllocationTest, RaisesToListenersAllocateNothing) {
  auto& events = EventDispatcher::Instance();
  events.RemoveAllListener();
  int total = 0;
  events.RegisterListener<EventKey::CoinChange>(
      &total, [&total](EventKey::CoinChange r) { total += r.numberChange; });
  EXPECT_EQ(AllocationsOf([&] {
              for (int i = 0; i < 100; ++i) events.Dispatch(EventKey::CoinChange{1});
            }),
            0);
  EXPECT_EQ(total, 100);
  events.RemoveAllListener();
}

}  // namespace
