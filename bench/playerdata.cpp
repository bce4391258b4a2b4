// bench_playerdata: what the player record costs: coin reads and writes and the three-record save,
// on the SQLite store the game uses and, for comparison, in memory.
//
// Every PlayerData read goes to the store, and every SQLite write is its own durable transaction,
// so these figures are what a coin pickup or a shop purchase pays. Files go to $TMPDIR.
#include "game/data/PlayerData.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-playerdata-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

// A store behind PlayerData for the length of one benchmark, with a record that owns a few things.
class InstalledStore {
 public:
  explicit InstalledStore(bool sqlite) {
    if (sqlite)
      store_ = std::make_unique<engine::SqliteStore>(dir_.File("save.db"));
    else
      store_ = std::make_unique<engine::MemoryStore>();
    PlayerData::SetStore(store_.get());
    PlayerData::SetCoin(1234);
    PlayerData::LoadPlayerData();
    for (int id : {3, 5, 2, 7}) PlayerData::BuySkin(id);
    PlayerData::BuyArea(0);
  }
  ~InstalledStore() { PlayerData::SetStore(nullptr); }

 private:
  BenchDir dir_;
  std::unique_ptr<engine::KeyValueStore> store_;
};

void BM_CoinRead(benchmark::State& state) {
  InstalledStore installed(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(PlayerData::Coin());
}
BENCHMARK(BM_CoinRead)->ArgName("sqlite")->Arg(1)->Arg(0);

// A coin pickup: read the balance, store it plus one, raise CoinChange (no listeners here).
void BM_CoinAdd(benchmark::State& state) {
  InstalledStore installed(state.range(0) != 0);
  for (auto _ : state) PlayerData::AddCoin(1);
}
BENCHMARK(BM_CoinAdd)->ArgName("sqlite")->Arg(1)->Arg(0);

// Every change of an owned thing: three record texts built, logged and stored.
void BM_SaveRecords(benchmark::State& state) {
  InstalledStore installed(state.range(0) != 0);
  for (auto _ : state) PlayerData::SavePlayerData();
}
BENCHMARK(BM_SaveRecords)->ArgName("sqlite")->Arg(1)->Arg(0);

void BM_LoadRecords(benchmark::State& state) {
  InstalledStore installed(state.range(0) != 0);
  for (auto _ : state) PlayerData::LoadPlayerData();
}
BENCHMARK(BM_LoadRecords)->ArgName("sqlite")->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  // The record texts go to the debug log on every save and load; keep them off the terminal.
  engine::Log::SetEchoLevel(engine::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
