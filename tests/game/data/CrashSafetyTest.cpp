// Crash safety: a child process plays and saves (coin pickups, wins with their chest key, purchases,
// island claims, the daily gift, a rescue win with its pet, and box-reward chests paid with a
// stored key) on a real save file and is killed: at random moments, right after single calls
// return, and right after every write, sync and truncate the store makes to its files. After each
// kill the file passes the store's full integrity check, every record parses, every operation
// whose call had returned is there, and no batch is torn: the state read back is exactly the state
// after the last returned operation, or after the one that was under way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/data/AreasSoftData.h"
#include "game/data/PlayerData.h"
#include "game/data/SkinPlayerData.h"
#include "game/platform/DeviceTime.h"
#include "tests/support/KillingVfs.h"

namespace fs = std::filesystem;

namespace {

// Operation k of the play, the same in the child and in the parent's model of it. Each writes what
// the game's code writes for it, in the same batches.
void Operation(int k) {
  DeviceTime::SetFixedUnixTime(1'700'000'000 + k);
  switch (k % 8) {
    case 0:
      PlayerData::AddCoin(1);  // a coin pickup
      break;
    case 1: {  // a won level: level, star, the cadence flag and the result screen's key together
      PlayerData::Batch win;
      PlayerData::SetLevelUnlock(PlayerData::LevelUnlock() + 1);
      PlayerData::SetStar(PlayerData::Star() + 1);
      if (PlayerData::LevelUnlock() % 5 == 0) PlayerData::SetIsLevelRescue(true);
      PlayerData::SetStarReward(PlayerData::StarReward() + 1);
      break;
    }
    case 2: {  // a purchase: the coins and the skin together
      PlayerData::Batch purchase;
      if (PlayerData::Coin() >= 1) PlayerData::AddCoin(-1);
      PlayerData::BuySkin(k);
      break;
    }
    case 3:
      PlayerData::ClaimEarning(k % AreasSoftData::kIslandSlots);
      break;
    case 4: {  // the daily gift: its coins and the day claimed
      PlayerData::Batch gift;
      PlayerData::AddCoin(100 + k % 7);
      PlayerData::SetLastDailyReward(k % 366 + 1);
      break;
    }
    case 5: {  // a rescue win: the progression, the key and the rescued pet
      PlayerData::Batch win;
      PlayerData::SetLevelUnlock(PlayerData::LevelUnlock() + 1);
      PlayerData::SetStar(PlayerData::Star() + 1);
      PlayerData::SetIsLevelRescue(false);
      PlayerData::SetStarReward(PlayerData::StarReward() + 1);
      PlayerData::BuySkin(1000 + k);
      break;
    }
    case 6: {  // a box-reward chest: its coins and the stored key that opened it
      PlayerData::Batch chest;
      PlayerData::SetStarReward(std::max(0, PlayerData::StarReward() - 1));
      PlayerData::AddCoin(50);
      break;
    }
    default: {  // a box-reward chest holding a pet: owned, worn, and the key spent
      PlayerData::Batch chest;
      PlayerData::SetStarReward(std::max(0, PlayerData::StarReward() - 1));
      PlayerData::BuySkin(2000 + k);
      PlayerData::SetCurrentSkin(2000 + k);
      break;
    }
  }
}

struct State {
  int coin, level, star, rescue, keys, day;
  std::string trails, skins, areas;
  bool operator==(const State&) const = default;
};

State Read() {
  return {PlayerData::Coin(),
          PlayerData::LevelUnlock(),
          PlayerData::Star(),
          PlayerData::IsLevelRescue(),
          PlayerData::StarReward(),
          PlayerData::LastDailyReward(),
          PlayerData::TrailRecordText(),
          PlayerData::SkinRecordText(),
          PlayerData::AreasRecordText()};
}

std::string Describe(const State& s) {
  return "coin " + std::to_string(s.coin) + " level " + std::to_string(s.level) + " star " +
         std::to_string(s.star) + " keys " + std::to_string(s.keys) + " day " + std::to_string(s.day) + " " +
         s.skins + " " + s.areas;
}

// The states after 0, 1, 2, ... operations, played on a memory store.
std::vector<State> Model(int operations) {
  engine::LogCapture quiet;
  engine::MemoryStore store;
  PlayerData::SetStore(&store);
  PlayerData::LoadPlayerData();
  std::vector<State> states{Read()};
  for (int k = 0; k < operations; ++k) {
    Operation(k);
    states.push_back(Read());
  }
  PlayerData::SetStore(nullptr);
  return states;
}

constexpr int kPlanned = 100000;  // more than any child gets through before it is killed

// Plays on the save until killed, reporting each returned operation through the pipe; with
// killAfter >= 0 it kills itself right after that many operations returned; with fileOperation > 0
// it is killed right after that write, sync or truncate of its files, and when it gets to stopAt
// operations first it closes the store and ends normally.
[[noreturn]] void Child(const std::string& path, int startAt, int killAfter, int reportFd,
                        long fileOperation = 0, int stopAt = kPlanned) {
  engine::LogCapture quiet;
  if (fileOperation > 0) testsupport::KillingVfs::Install(fileOperation);
  {
    engine::SqliteStore store(path);
    if (!store.IsPersistent()) _exit(3);
    PlayerData::SetStore(&store);
    PlayerData::LoadPlayerData();
    for (int k = startAt; k < stopAt; ++k) {
      Operation(k);
      const int32_t done = k + 1;
      if (write(reportFd, &done, sizeof done) != sizeof done) _exit(4);
      if (done == killAfter) raise(SIGKILL);
    }
    PlayerData::SetStore(nullptr);
  }
  _exit(0);
}

class CrashSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A kill loses what the process had not handed to the kernel, wherever the file lives: memory
    // backed files keep the hundreds of syncs of these runs from waiting for a disk.
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::path(::testing::TempDir());
    dir = base / ("crash_safety_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "save.db").string();
  }
  void TearDown() override {
    PlayerData::SetStore(nullptr);
    DeviceTime::ClearFixed();
    fs::remove_all(dir);
  }

  // Runs a child from operation `done` on; kills it after `waitFor` more reports (random kill)
  // unless it kills itself at `killAfter` or at file operation `fileOperation` (then it may end on
  // its own at `stopAt`, which `ended` tells). Gives the count of operations that had returned.
  int RunAndKill(int done, int waitFor, int killAfter, long fileOperation = 0, int stopAt = kPlanned,
                 bool* ended = nullptr) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      Child(path, done, killAfter, ends[1], fileOperation, stopAt);
    }
    close(ends[1]);
    int32_t reported = done, value = 0;
    int seen = 0;
    while (read(ends[0], &value, sizeof value) == sizeof value) {
      reported = value;
      if (killAfter < 0 && ++seen >= waitFor) {
        kill(pid, SIGKILL);
        break;
      }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(ends[0], &value, sizeof value) == sizeof value) reported = value;  // sent before it died
    close(ends[0]);
    if (ended) *ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ended || !*ended) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    return reported;
  }

  // Opens the save after a kill and checks it against the model; gives how many operations it holds.
  int Check(int returned, const std::vector<State>& model) {
    engine::LogCapture log;
    int held = -1;
    {
      engine::SqliteStore store(path);
      EXPECT_TRUE(store.IsPersistent());
      PlayerData::SetStore(&store);
      PlayerData::LoadPlayerData();
      const State now = Read();
      PlayerData::SetStore(nullptr);
      if (now == model.at(static_cast<size_t>(returned)))
        held = returned;
      else if (static_cast<size_t>(returned) + 1 < model.size() &&
               now == model[static_cast<size_t>(returned) + 1])
        held = returned + 1;  // the operation under way had reached the log as a whole
      EXPECT_GE(held, 0) << "after " << returned << " returned operations the save holds " << Describe(now)
                         << ", expected " << Describe(model.at(static_cast<size_t>(returned)));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the save or a record was damaged";
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
    return held;
  }

  fs::path dir;
  std::string path;
};

TEST_F(CrashSafetyTest, NoReturnedWriteIsLostAndNoBatchIsTornByAKill) {
  const std::vector<State> model = Model(4000);
  std::mt19937 random(12345);
  int done = 0;
  // Killed at random moments: in the middle of a call, of a background commit or of a sync.
  for (int round = 0; round < 40 && done < 3000; ++round) {
    const int returned = RunAndKill(done, std::uniform_int_distribution<int>(1, 60)(random), -1);
    ASSERT_GE(returned, done);
    done = Check(returned, model);
    ASSERT_GE(done, 0);
  }
  // Killed right after a call returns: the write must already be safe.
  for (int round = 0; round < 24 && done < 3900; ++round) {
    const int killAfter = done + 1 + round % 4;  // each kind of operation in turn
    const int returned = RunAndKill(done, 0, killAfter);
    ASSERT_EQ(returned, killAfter);
    done = Check(returned, model);
    ASSERT_EQ(done, killAfter);
  }
}

// Killed right after each write, sync and truncate of the save's files, over one round of every
// kind of operation: the first start of a new save, then a save that already holds progress.
TEST_F(CrashSafetyTest, AKillAtEveryWriteOfTheStoreLeavesTheStateBeforeOrAfter) {
  const std::vector<State> model = Model(40);
  int done = 0;
  for (int round = 0; round < 2; ++round) {
    const int start = done;
    const int stopAt = start + 8;  // one operation of each kind
    bool ended = false;
    long fileOperation = 1;
    for (; !ended && fileOperation < 400; ++fileOperation) {
      SCOPED_TRACE("round " + std::to_string(round) + ", killed after file operation " +
                   std::to_string(fileOperation));
      // Each kill starts from the same save: a copy of the one the round began with.
      if (fs::exists(dir / "round.db")) {
        fs::copy_file(dir / "round.db", path, fs::copy_options::overwrite_existing);
      } else {
        fs::remove(path);
      }
      const int returned = RunAndKill(start, 0, kPlanned, fileOperation, stopAt, &ended);
      ASSERT_GE(returned, start);
      const int held = Check(returned, model);
      ASSERT_GE(held, start) << "after " << returned << " returned operations";
    }
    EXPECT_TRUE(ended) << "the round needs more file operations than tried";
    done = stopAt;
    // The save the round ended with is where the next one starts.
    ASSERT_EQ(Check(done, model), done);
    fs::copy_file(path, dir / "round.db", fs::copy_options::overwrite_existing);
  }
}

}  // namespace
