// bench_store: cost of reading and writing the key-value store, on SQLite files and in memory.
//
// The SQLite store commits each write (or batch) to its write-ahead log on the calling thread (a
// killed process loses nothing that returned) and a background thread checkpoints about once a
// second. The *_Worst benchmarks time every single write and report the slowest and the 99.9th
// percentile as counters: no write on the main thread may take more than 0.1 ms. The _Inline ones
// run the same with the checkpoint after every batch on the calling thread, as a browser build
// does. BM_Checkpoint is what one checkpoint costs (two syncs), the reason it runs off the main
// thread on a disk; BM_SqliteSetInt_SyncFull runs the write with synchronous=FULL on a plain
// connection, the cost of syncing in the call.
// Files go to the system temporary folder ($TMPDIR), so run with TMPDIR on the disk you want
// measured.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace {

// Keys the game reads most often, so lookups run over a realistic little table.
constexpr std::array<const char*, 12> kKeys = {
    "LevelUnlock", "levelDCUnlock", "isTheme",         "Coin",
    "Star",        "starReward",    "isLvBonus",       "isLvRescue",
    "Pet",         "hasRateUs",     "lastDailyReward", "countMaybeLater"};

constexpr const char* kSkinRecord = "{\"listSkinsID\":[0,3,5,2,7,1],\"currentSkin\":5}";

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void Fill(engine::KeyValueStore& store) {
  for (size_t i = 0; i < kKeys.size(); ++i) store.SetInt(kKeys[i], static_cast<int>(i) * 10);
  store.SetString("SK", kSkinRecord);
  store.SetString("CD", "{\"listTrailsID\":[0],\"currentTrail\":0}");
  store.SetString("AD", "{\"listAreas\":[0,1],\"lasTimeEarning\":[1700000000,1700000100,0,0,0,0]}");
}

void GetIntLoop(benchmark::State& state, engine::KeyValueStore& store) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(kKeys[i]));
    i = (i + 1) % kKeys.size();
  }
}

void SetIntLoop(benchmark::State& state, engine::KeyValueStore& store) {
  size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    store.SetInt(kKeys[i], ++value);
    i = (i + 1) % kKeys.size();
  }
}

void BM_MemoryGetInt(benchmark::State& state) {
  engine::MemoryStore store;
  Fill(store);
  GetIntLoop(state, store);
}
BENCHMARK(BM_MemoryGetInt);

void BM_MemorySetInt(benchmark::State& state) {
  engine::MemoryStore store;
  Fill(store);
  SetIntLoop(state, store);
}
BENCHMARK(BM_MemorySetInt);

void BM_SqliteGetInt(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"));
  Fill(store);
  GetIntLoop(state, store);
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetString(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"));
  Fill(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("SK"));
}
BENCHMARK(BM_SqliteGetString);

void BM_SqliteSetInt(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"));
  Fill(store);
  SetIntLoop(state, store);
}
BENCHMARK(BM_SqliteSetInt)->UseRealTime();

void BM_SqliteSetString(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"));
  Fill(store);
  for (auto _ : state) store.SetString("SK", kSkinRecord);
}
BENCHMARK(BM_SqliteSetString)->UseRealTime();

// Opening an existing save: the integrity check and statement preparation paid once at start.
void BM_SqliteOpen(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.File("save.db");
  {
    engine::SqliteStore store(path);
    Fill(store);
  }
  for (auto _ : state) {
    engine::SqliteStore store(path);
    benchmark::DoNotOptimize(store.IsPersistent());
  }
}
BENCHMARK(BM_SqliteOpen)->UseRealTime();

// Times each write on its own and reports the slowest and the 99.9th percentile in microseconds.
template <class Write>
void TimeEachWrite(benchmark::State& state, Write write) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    write(++value);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  if (micros.empty()) return;
  state.counters["max_us"] = micros.back();
  state.counters["p999_us"] = micros[std::min(micros.size() - 1, micros.size() * 999 / 1000)];
}

engine::StoreOptions Options(const benchmark::State& state) { return {state.range(0) != 0, {}}; }

// A coin pickup: one integer write.
void BM_SqliteSetInt_Worst(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"), Options(state));
  Fill(store);
  TimeEachWrite(state, [&](int value) { store.SetInt("Coin", value); });
}
BENCHMARK(BM_SqliteSetInt_Worst)->ArgName("inline")->Arg(0)->UseRealTime()->Iterations(20000);
// Each write syncs here: on a disk a few milliseconds each, so fewer of them.
BENCHMARK(BM_SqliteSetInt_Worst)->ArgName("inline")->Arg(1)->UseRealTime()->Iterations(500);

// A win: level, stars and a flag in one batch.
void BM_SqliteWinBatch_Worst(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"), Options(state));
  Fill(store);
  TimeEachWrite(state, [&](int value) {
    engine::StoreBatch batch(store);
    store.SetInt("LevelUnlock", value);
    store.SetInt("Star", value);
    store.SetInt("isLvRescue", value % 2);
  });
}
BENCHMARK(BM_SqliteWinBatch_Worst)->ArgName("inline")->Arg(0)->UseRealTime()->Iterations(20000);
// Each write syncs here: on a disk a few milliseconds each, so fewer of them.
BENCHMARK(BM_SqliteWinBatch_Worst)->ArgName("inline")->Arg(1)->UseRealTime()->Iterations(500);

// A purchase: the three records and the coins in one batch.
void BM_SqliteRecordsBatch_Worst(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"), Options(state));
  Fill(store);
  TimeEachWrite(state, [&](int value) {
    engine::StoreBatch batch(store);
    store.SetInt("Coin", value);
    store.SetString("CD", "{\"listTrailsID\":[0,1,2],\"currentTrail\":2}");
    store.SetString("SK", kSkinRecord);
    store.SetString("AD", "{\"listAreas\":[0,1],\"lasTimeEarning\":[1700000000,1700000100,0,0,0,0]}");
  });
}
BENCHMARK(BM_SqliteRecordsBatch_Worst)->ArgName("inline")->Arg(0)->UseRealTime()->Iterations(20000);
// Each write syncs here: on a disk a few milliseconds each, so fewer of them.
BENCHMARK(BM_SqliteRecordsBatch_Worst)->ArgName("inline")->Arg(1)->UseRealTime()->Iterations(500);

// One checkpoint after a second's worth of play (a few commits): syncs the log, copies its pages
// into the file and syncs that. Flush() pays it; the game's thread never does on the desktop.
void BM_Checkpoint(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.File("save.db"));
  Fill(store);
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 5; ++i) store.SetInt("Coin", ++value);
    state.ResumeTiming();
    store.Flush();
  }
}
BENCHMARK(BM_Checkpoint)->UseRealTime();

// The same upsert with synchronous=FULL, the log synced in every call: safe from power loss, but
// each write waits for the disk.
void BM_SqliteSetInt_SyncFull(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.File("save.db");
  { engine::SqliteStore create(path); }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'int', ?2, NULL)", -1,
                     &statement, nullptr);
  size_t i = 0;
  int value = 0;
  for (auto _ : state) {
    sqlite3_bind_text(statement, 1, kKeys[i], -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, ++value);
    if (sqlite3_step(statement) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(statement);
    i = (i + 1) % kKeys.size();
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteSetInt_SyncFull)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
