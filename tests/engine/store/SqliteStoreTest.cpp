// SqliteStoreTest: the file-backed store: reopening, damaged and unusable files, durability when
// the process is killed, and the preference-folder path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OldPendingLog.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/KillingVfs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using engine::testing::ReadBytes;
using engine::testing::TempDir;
using engine::testing::WriteBytes;

// The store checkpoints on a thread of its own; a connection of the test waits for it (SQLite's own
// wait for a lock) rather than fail a read that met one of its checkpoints.
constexpr int kBusyMs = 5000;

// Runs one SQL text on a plain connection, outside the store, to build or inspect files.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which is how the foreign databases below come into being.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, kBusyMs);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it. The check of rc waits until the
  // connection is closed, because a failing ASSERT returns at once and would skip the clean-up.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result = "<none>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyMs);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Lists files that were moved aside, side files such as "-wal" included, since the marker may
// stand anywhere in the name.
std::vector<std::string> DamagedCopies(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

// -------------------------------------------------------------------------------------------------
// Reopening

TEST(SqliteStore, ValuesSurviveClosingAndReopening) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  {
    // The inner scope closes this store before the path is opened again; while it is open, the
    // next one would count as a second copy of the game and not as a restart.
    SqliteStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("LevelUnlock", 12);
    store.SetInt("Coin", INT_MIN);
    store.SetString("CD", "{\"listTrailsID\":[0,2],\"currentTrail\":2}");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    // Text first, then an integer under the same key: only the last kind may be found after
    // reopening.
    store.SetString("kind", "text first");
    store.SetInt("kind", 9);
  }
  SqliteStore store(path);
  EXPECT_EQ(store.GetInt("LevelUnlock"), 12);
  EXPECT_EQ(store.GetInt("Coin"), INT_MIN);
  EXPECT_EQ(store.GetString("CD"), "{\"listTrailsID\":[0,2],\"currentTrail\":2}");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("kind"), 9);
  EXPECT_EQ(store.GetString("kind", "d"), "d");

  store.DeleteAll();
  // The store stays open while the next one reads the same file, so the deletion has to be
  // committed first. Without Flush the other store could still see the old rows.
  ASSERT_TRUE(store.Flush());
  SqliteStore again(path);
  EXPECT_FALSE(again.HasKey("LevelUnlock"));
  EXPECT_FALSE(again.HasKey("CD"));
}

TEST(SqliteStore, EachWriteIsCommittedToTheFileBeforeTheCallReturns) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  SqliteStore store(path);
  EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), std::to_string(SqliteStore::kSchemaVersion));
  store.SetInt("Coin", 20);
  EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'Coin'"), "20");
  {
    StoreBatch batch(store);
    store.SetInt("Coin", 21);
    EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'Coin'"), "20")
        << "a batch commits when it ends";
  }
  EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'Coin'"), "21");
  EXPECT_FALSE(fs::exists(path + ".pending")) << "no log of our own beside SQLite's";
  // A flush syncs the log into the file itself: a read that ignores the log sees the write.
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(QueryText("file:" + path + "?immutable=1", "SELECT ival FROM kv WHERE key = 'Coin'"), "21");
}

// A second copy of the game started on the same save reads its progress but writes nothing, so two
// copies never overwrite each other's progress half-way.
TEST(SqliteStore, ASecondCopyReadsTheSaveAndKeepsItsOwnWritesInMemory) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  SqliteStore first(path);
  first.SetInt("Coin", 20);
  // The second store can only read what is in the file, so the 20 must be committed before it
  // opens.
  ASSERT_TRUE(first.Flush());
  LogCapture log;
  SqliteStore second(path);
  EXPECT_FALSE(second.IsPersistent());
  EXPECT_FALSE(second.KeepsProgress());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "another copy"));
  EXPECT_EQ(second.GetInt("Coin"), 20);
  second.SetInt("Coin", 40);
  EXPECT_EQ(second.GetInt("Coin"), 40);
  EXPECT_EQ(first.GetInt("Coin"), 20);
  // Flushed again before the query, so the file is compared after the first store has nothing left
  // to write: the 40 stayed in the second store's memory.
  ASSERT_TRUE(first.Flush());
  EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'Coin'"), "20");
}

TEST(SqliteStore, AnOutOfRangeIntegerInTheFileReadsAsTheDefault) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  { SqliteStore create(path); }
  RunSql(path, "INSERT INTO kv VALUES ('big', 'int', 4294967296, NULL), ('real', 'int', 1.5, NULL)");
  LogCapture log;
  SqliteStore store(path);
  EXPECT_EQ(store.GetInt("big", -3), -3);
  EXPECT_EQ(store.GetInt("real", -3), -3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'big'"));
}

// -------------------------------------------------------------------------------------------------
// Damaged files: moved aside, a fresh store started, one error line naming both paths.

std::string RealStoreBytes(const TempDir& dir) {
  // 300 texts of 200 bytes are 60,000 bytes of values alone, enough for the cases below that cut
  // the file after 4,196 bytes or overwrite its third 4,096-byte block. The store is closed before
  // the file is read, since until then writes may still lie in its side files.
  const std::string scratch = dir.File("scratch.db");
  {
    SqliteStore store(scratch);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  return ReadBytes(scratch);
}

// A real save with one key's text changed in place so that its row sits out of key order: every
// page is sound, so the quick check passes; only the full check sees it.
std::string OutOfOrderStoreBytes(const TempDir& dir) {
  const std::string scratch = dir.File("order.db");
  {
    SqliteStore store(scratch);
    for (int i = 10; i < 40; ++i) store.SetInt("key" + std::to_string(i), i);
  }
  std::string bytes = ReadBytes(scratch);
  // "key9z" is as long as "key25", so no record size or offset changes. The row keeps its place
  // between key24 and key26 although it now sorts after key39. If the text were not found, the
  // bytes would stay sound and the fixture's own test would fail.
  const size_t at = bytes.find("key25");
  if (at != std::string::npos) bytes.replace(at, 5, "key9z");
  return bytes;
}

// Guards the fixture itself: if the quick check also saw the fault, the RowsOutOfKeyOrder case
// would no longer prove that the store looks deeper than that.
TEST(SqliteStore, TheOutOfOrderFixturePassesTheQuickCheckOnly) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteBytes(path, OutOfOrderStoreBytes(dir));
  EXPECT_EQ(QueryText(path, "PRAGMA quick_check"), "ok");
  EXPECT_NE(QueryText(path, "PRAGMA integrity_check"), "ok");
}

// A kind of bad file. The builder may leave scratch files in the folder, but under names other
// than save.db, which the test writes itself.
struct Damage {
  const char* name;
  std::function<std::string(const TempDir&)> bytes;  // the file's whole content
};

const Damage kDamages[] = {
    {"Garbage",
     [](const TempDir&) {
       std::string text;
       for (int i = 0; i < 200; ++i) text += "this is not a database ";
       return text;
     }},
    {"HeaderThenGarbage",
     [](const TempDir&) { return std::string("SQLite format 3\0", 16) + std::string(8192, '\xA5'); }},
    {"TruncatedDatabase", [](const TempDir& dir) { return RealStoreBytes(dir).substr(0, 4096 + 100); }},
    {"OverwrittenPage",
     [](const TempDir& dir) {
       std::string bytes = RealStoreBytes(dir);
       for (size_t i = 2 * 4096; i < 3 * 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
       return bytes;
     }},
    {"ForeignTable",
     [](const TempDir& dir) {
       const std::string foreign = dir.File("foreign.db");
       RunSql(foreign, "CREATE TABLE kv (name TEXT, amount REAL); INSERT INTO kv VALUES ('Coin', 1.5)");
       return ReadBytes(foreign);
     }},
    {"ForeignView",
     [](const TempDir& dir) {
       const std::string foreign = dir.File("foreign.db");
       RunSql(foreign, "CREATE TABLE t (a); CREATE VIEW kv AS SELECT a FROM t");
       return ReadBytes(foreign);
     }},
    // Our table's name and columns, but a constraint that refuses every integer.
    {"ChangedConstraint",
     [](const TempDir& dir) {
       const std::string foreign = dir.File("foreign.db");
       RunSql(foreign,
              "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN "
              "('text')), ival INTEGER, sval TEXT) WITHOUT ROWID;"
              "INSERT INTO kv VALUES ('CD', 'text', NULL, '{}')");
       return ReadBytes(foreign);
     }},
    {"ExtraTrigger",
     [](const TempDir& dir) {
       const std::string file = dir.File("trigger.db");
       { SqliteStore store(file); }
       RunSql(file, "CREATE TRIGGER t AFTER INSERT ON kv BEGIN DELETE FROM kv; END");
       return ReadBytes(file);
     }},
    {"RowsOutOfKeyOrder", [](const TempDir& dir) { return OutOfOrderStoreBytes(dir); }},
};

class SqliteStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SqliteStoreDamage, FileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  // Built before the log capture starts, so lines logged while making the fixture are not counted.
  // The bytes are also kept for comparison with the file that is moved aside.
  const std::string damaged = GetParam().bytes(dir);
  WriteBytes(path, damaged);

  LogCapture log;
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("Coin"));
    store.SetInt("Coin", 5);
    EXPECT_EQ(store.GetInt("Coin"), 5);
  }
  // Fatal on failure, because the next line takes the first entry and needs one to exist.
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& line = log.Entries().front().text;
  // The trailing space matters: the damaged name begins with the same path, so without it a line
  // naming only the moved file would pass.
  EXPECT_NE(line.find(path + " "), std::string::npos) << line;
  EXPECT_NE(line.find(path + ".damaged-1"), std::string::npos) << line;
  EXPECT_TRUE(ReadBytes(path + ".damaged-1") == damaged) << "the damaged file is kept as it was";

  // The reference to the logged line must not be used after this, as it points into the entries
  // being cleared.
  log.Clear();
  // Opens the replacement file as a restart would: the value must be there, and the new file must
  // not be taken for damaged in turn.
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.GetInt("Coin"), 5);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreDamage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.name);
                         });

TEST(SqliteStore, ADamagedFileTakesTheFirstFreeNameAndItsLogAlong) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  // Number 1 is taken by a database and number 2 only by a log, so the first free number is 3. A
  // name counts as free only if its side files are free as well; otherwise moving the log along
  // would overwrite the one from an older file.
  WriteBytes(path + ".damaged-1", "an older damaged file");
  WriteBytes(path + ".damaged-2-wal", "the log of another");
  WriteBytes(path, std::string(4096, '\x01'));
  // The log has to leave together with its database. Left behind, it would lie beside the fresh
  // store's file, to which it does not belong.
  WriteBytes(path + "-wal", "a log that belongs to the damaged file");

  LogCapture log;
  SqliteStore store(path);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, path + ".damaged-3"));
  EXPECT_EQ(ReadBytes(path + ".damaged-1"), "an older damaged file");
  EXPECT_EQ(ReadBytes(path + ".damaged-2-wal"), "the log of another");
  EXPECT_TRUE(ReadBytes(path + ".damaged-3") == std::string(4096, '\x01'));
  EXPECT_EQ(ReadBytes(path + ".damaged-3-wal"), "a log that belongs to the damaged file");
  store.SetInt("Coin", 1);
  EXPECT_EQ(store.GetInt("Coin"), 1);
}

// -------------------------------------------------------------------------------------------------
// Unusable paths: nothing is moved, values are kept in memory, one error line.

// A save with progress in it, closed cleanly (everything in the file itself).
void WriteSave(const std::string& path, int level) {
  SqliteStore store(path);
  store.SetInt("LevelUnlock", level);
}

TEST(SqliteStore, AnUnusablePathIsLeftAloneAndTheStoreRunsInMemory) {
  struct Case {
    const char* what;
    std::function<std::string(const TempDir&)> prepare;  // gives the path to open
    int levelRead;                                       // what the session reads of the save (0: nothing)
  };
  const Case cases[] = {
      {"missing folder", [](const TempDir& dir) { return dir.File("no/such/folder/save.db"); }, 0},
      {"a folder",
       [](const TempDir& dir) {
         fs::create_directory(dir.File("save.db"));
         WriteBytes(dir.File("save.db/inside"), "kept");
         return dir.File("save.db");
       },
       0},
      // Opening a FIFO for reading waits for a writer that never comes.
      {"a FIFO",
       [](const TempDir& dir) {
         mkfifo(dir.File("save.db").c_str(), 0644);
         return dir.File("save.db");
       },
       0},
      {"a device",
       [](const TempDir& dir) {
         fs::create_symlink("/dev/zero", dir.File("save.db"));
         return dir.File("save.db");
       },
       0},
      {"a FIFO for its log",
       [](const TempDir& dir) {
         WriteSave(dir.File("save.db"), 6);
         mkfifo(dir.File("save.db-wal").c_str(), 0644);
         return dir.File("save.db");
       },
       6},
      // The file itself is sound: what it holds is read, and said to be read.
      {"a folder for its log",
       [](const TempDir& dir) {
         WriteSave(dir.File("save.db"), 8);
         fs::create_directory(dir.File("save.db-wal"));
         return dir.File("save.db");
       },
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = c.prepare(dir);
    LogCapture log;
    SqliteStore store(path);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.KeepsProgress());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_EQ(store.GetInt("LevelUnlock"), c.levelRead);
    EXPECT_EQ(log.Contains(LogLevel::Error, "its progress is read"), c.levelRead != 0)
        << log.Entries().front().text;
    EXPECT_TRUE(DamagedCopies(dir).empty());
    if (fs::is_directory(path)) {
      EXPECT_EQ(ReadBytes(path + "/inside"), "kept");
    }
    store.SetString("CD", "{}");
    EXPECT_EQ(store.GetString("CD"), "{}");
  }
}

// -------------------------------------------------------------------------------------------------
// Refused writes: kept in memory and read back from there, said once, saved when the disk lets it.

// Another connection holding the write lock, as a second copy of the game would.
class WriteLock {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, without anything being written. The timeout lets
  // it wait for a commit the store has under way. In WAL mode readers are not blocked, so
  // QueryText still works while the lock is held.
  explicit WriteLock(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_busy_timeout(db_, kBusyMs);
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~WriteLock() { Release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  // May be called more than once: the null pointer marks the lock as given up, so the destructor
  // does nothing after an explicit release.
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A full disk: no file of this process may grow (the limit holds for root as well).
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Must come before the limit is lowered: by default SIGXFSZ ends the process, while with the
    // signal ignored the write just fails with an error the store can handle.
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    // Only the soft limit is lowered. A process may raise that again up to the hard limit without
    // special rights, which Release relies on.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() { Release(); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  void Release() {
    if (released_) return;
    // Undone in reverse order, the limit first, so no write can meet the low limit with the
    // default signal action back in place. The flag keeps the destructor from restoring everything
    // a second time.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
    released_ = true;
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
  bool released_ = false;
};

// A start on a disk with no room left: the save that is there is read, and the one line that says
// progress stays in memory names the full disk (SQLite alone names whichever step failed first).
// It needs a tiny file system of its own, so it runs only where this process may mount one.
TEST(SqliteStore, AStartOnAFullDiskReadsTheSaveAndSaysTheDiskIsFull) {
  TempDir dir;
  const std::string mount = dir.File("small");
  fs::create_directory(mount);
  const std::string command = "mount -t tmpfs -o size=256k tmpfs '" + mount + "' 2>/dev/null";
  if (geteuid() != 0 || std::system(command.c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  struct Unmount {
    std::string at;
    ~Unmount() { std::system(("umount '" + at + "'").c_str()); }
  } unmount{mount};
  const std::string path = mount + "/save.db";
  {
    SqliteStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("LevelUnlock", 5);
  }
  {  // the rest of the disk is filled
    std::ofstream filler(mount + "/filler", std::ios::binary);
    const std::string block(4096, '\0');
    while (filler.write(block.data(), block.size())) {
    }
  }
  LogCapture log;
  SqliteStore store(path);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("LevelUnlock"), 5) << "the save is still read";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  std::string said;
  for (const engine::LogEntry& e : log.Entries()) said += e.text + "\n";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the disk is full")) << said;
}

TEST(SqliteStore, ARefusedWriteIsReadBackSaidOnceAndSavedWhenTheDiskLetsIt) {
  struct Case {
    const char* what;
    std::function<std::function<void()>(const std::string&)> refuse;  // gives the release
  };
  const Case cases[] = {
      {"locked by another copy",
       [](const std::string& path) {
         auto lock = std::make_shared<WriteLock>(path);
         return [lock] { lock->Release(); };
       }},
      {"full disk",
       [](const std::string&) {
         auto full = std::make_shared<FullDisk>();
         return [full] { full->Release(); };
       }},
  };
  const std::string big(64 * 1024, 'x');  // more than the log has room for without growing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("save.db");
    SqliteStore store(path);
    store.SetInt("LevelUnlock", 3);
    ASSERT_TRUE(store.Flush());
    LogCapture log;
    std::function<void()> release = c.refuse(path);
    store.SetInt("LevelUnlock", 4);
    store.SetString("CD", big);
    store.SetInt("Coin", 7);
    EXPECT_FALSE(store.Flush()) << "the disk refuses the commit";
    EXPECT_EQ(store.GetInt("LevelUnlock"), 4) << "a refused write must not read as the old value";
    EXPECT_EQ(store.GetString("CD"), big);
    EXPECT_TRUE(store.HasKey("Coin"));
    EXPECT_FALSE(store.KeepsProgress());
    EXPECT_GT(store.PendingWrites(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the failure is said once";
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));

    release();
    store.Retry();  // what the notice of unsaved progress does now and then, with no new write
    EXPECT_TRUE(store.KeepsProgress()) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'LevelUnlock'"), "4");
    EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'Coin'"), "7");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST(SqliteStore, WritesRefusedUntilTheEndAreSavedOnClosing) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  {
    SqliteStore store(path);
    // The lock is released by hand at the end of the scope because the store must still be open at
    // that moment. Its destructor then makes the last attempt, with the file writable again and no
    // Flush from the caller.
    WriteLock lock(path);
    store.SetInt("Star", 9);
    store.DeleteKey("nothing");
    lock.Release();
  }
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.GetInt("Star"), 9);
}

// A batch the disk still refuses when the store closes is lost; the line says which keys.
TEST(SqliteStore, BatchesRefusedUntilTheStoreClosesAreNamedKeyByKey) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  std::unique_ptr<WriteLock> lock;  // taken once the store is open, held past its closing
  LogCapture log;
  {
    SqliteStore store(path);
    lock = std::make_unique<WriteLock>(path);
    store.SetInt("Star", 9);
    {
      StoreBatch batch(store);
      store.SetString("SK", "{}");
      store.SetInt("Coin", 3);
    }
    log.Clear();
  }
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save 2 batch(es)"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Star', 'SK', 'Coin'")) << log.Entries().front().text;
}

// -------------------------------------------------------------------------------------------------
// Batches: all of them reach the file or none.

TEST(SqliteStore, ABatchReachesTheFileWholeWhenItEnds) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  SqliteStore store(path);
  store.SetInt("Coin", 1);
  ASSERT_TRUE(store.Flush());
  {
    StoreBatch outer(store);
    store.SetInt("LevelUnlock", 5);
    {
      StoreBatch inner(store);
      store.SetInt("Star", 5);
    }
    store.SetInt("isLvRescue", 1);
    store.DeleteKey("Coin");
    store.Flush();
    EXPECT_EQ(store.GetInt("Star"), 5) << "writes in a batch read back at once";
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM kv WHERE key IN ('LevelUnlock', 'Star')"), "0")
        << "nothing reaches the file before the outermost batch ends";
    EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'Coin'"), "1");
  }
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(QueryText(path,
                      "SELECT count(*) FROM kv WHERE key IN ('LevelUnlock', 'Star', "
                      "'isLvRescue')"),
            "3");
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM kv WHERE key = 'Coin'"), "0");
}

TEST(SqliteStore, ARefusedBatchLeavesNoneOfItInTheFile) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  SqliteStore store(path);
  // Taken before the batch starts, so the whole commit is refused. The count must then be 0, never
  // 1, and go straight to 2 after the release.
  WriteLock lock(path);
  {
    StoreBatch batch(store);
    store.SetInt("LevelUnlock", 5);
    store.SetInt("Star", 5);
  }
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM kv WHERE key IN ('LevelUnlock', 'Star')"), "0");
  // The refused batch is still the store's current state: reads come from memory while the file
  // has none of it.
  EXPECT_EQ(store.GetInt("Star"), 5);
  lock.Release();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM kv WHERE key IN ('LevelUnlock', 'Star')"), "2");
}

// -------------------------------------------------------------------------------------------------
// Durability: a process killed between writes loses none of the writes that had returned.

// Kills and reaps the child if the test ends early, so no writer is left running.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Sends the signal only; Wait must follow to collect the exit status and remove the dead
  // process.
  void Kill() { kill(pid_, SIGKILL); }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as collected. The system may give its number to another process afterwards,
    // so the destructor must not signal it again.
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

TEST(SqliteStore, WritesThatReturnedSurviveAKilledProcess) {
  constexpr std::int32_t kKillAfter = 40;     // completed writes seen before the kill
  constexpr std::int32_t kPlanned = 1000000;  // more than the child can do before it is killed
  TempDir dir;
  const std::string path = dir.File("save.db");

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The writer. It opens the store only after the fork: a connection must not cross one.
    close(pipeEnds[0]);
    SqliteStore store(path);
    if (!store.IsPersistent()) _exit(2);
    for (std::int32_t i = 0; i < kPlanned; ++i) {
      store.SetInt("n" + std::to_string(i), i);
      store.SetString("last", std::to_string(i));
      std::int32_t done = i + 1;
      if (write(pipeEnds[1], &done, sizeof done) != sizeof done) _exit(3);
    }
    _exit(0);
  }
  Child child(pid);
  close(pipeEnds[1]);

  // Reads completion counts until the kill point, then the ones still in the pipe after the kill.
  std::int32_t reported = 0;
  auto readCount = [&]() {
    std::int32_t done = 0;
    ssize_t got = read(pipeEnds[0], &done, sizeof done);
    if (got != sizeof done) return false;
    reported = done;
    return true;
  };
  while (reported < kKillAfter && readCount()) {
  }
  child.Kill();
  int status = child.Wait();
  while (readCount()) {
  }
  close(pipeEnds[0]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped on its own with status " << status;
  ASSERT_GE(reported, kKillAfter);

  LogCapture log;
  SqliteStore store(path);
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the killed writer must not leave a damaged file";
  for (std::int32_t i = 0; i < reported; ++i)
    ASSERT_EQ(store.GetInt("n" + std::to_string(i), -1), i) << "write " << i << " was reported done";
  EXPECT_GE(std::stoi(store.GetString("last", "-1")), reported - 1);
  // The write under way at the kill is either wholly there or not there at all.
  int next = store.GetInt("n" + std::to_string(reported), -1);
  EXPECT_TRUE(next == -1 || next == reported) << next;
}

// A kill at any write, sync or truncate of the first start, or of the first open of a save an
// older build left in rollback-journal mode, leaves a file (and maybe a hot journal) that the next
// start rolls back and goes on saving to.
TEST(SqliteStore, AKillAtAnyWriteOfAStartLeavesASaveTheNextStartKeepsWritingTo) {
  struct Start {
    const char* what;
    std::function<void(const std::string&)> prepare;
    int level;  // LevelUnlock the save holds before the start
  };
  const Start starts[] = {
      {"first start", [](const std::string&) {}, 0},
      {"older save in rollback mode",
       [](const std::string& path) {
         RunSql(path,
                "PRAGMA journal_mode=DELETE;"
                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN "
                "('int', 'text')), ival INTEGER, sval TEXT, CHECK ((kind = 'int' AND ival IS NOT NULL AND "
                "sval IS NULL) OR (kind = 'text' AND sval IS NOT NULL AND ival IS NULL))) WITHOUT ROWID;"
                "INSERT INTO kv VALUES ('LevelUnlock', 'int', 4, NULL)");
       },
       4},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    bool finished = false;
    for (long killAt = 1; !finished && killAt < 200; ++killAt) {
      SCOPED_TRACE("killed after operation " + std::to_string(killAt));
      TempDir dir;
      const std::string path = dir.File("save.db");
      start.prepare(path);
      int ends[2];
      ASSERT_EQ(pipe(ends), 0);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(ends[0]);
        testsupport::KillingVfs::Install(killAt);
        {
          SqliteStore store(path);
          store.SetInt("Coin", 7);
          const char done = 1;
          if (write(ends[1], &done, 1) != 1) _exit(3);
        }
        _exit(0);
      }
      close(ends[1]);
      Child child(pid);
      char done = 0;
      const bool returned = read(ends[0], &done, 1) == 1;
      close(ends[0]);
      const int status = child.Wait();
      finished = WIFEXITED(status);
      if (!finished) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      }

      LogCapture log;
      {
        SqliteStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.KeepsProgress());
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Entries().front().text;
        EXPECT_EQ(store.GetInt("LevelUnlock"), start.level);
        if (returned) {
          EXPECT_EQ(store.GetInt("Coin"), 7) << "the write had returned";
        }
        EXPECT_TRUE(!store.HasKey("Coin") || store.GetInt("Coin") == 7);
        store.SetInt("Star", 3);
      }
      SqliteStore again(path);
      EXPECT_EQ(again.GetInt("Star"), 3) << "saving goes on after the kill";
    }
    EXPECT_TRUE(finished) << "the start needs more writes than tried";
  }
}

// With slow syncs, batches written just before closing are all saved, and closing says nothing
// (a flush that waits for its own commit cannot give up early).
TEST(SqliteStore, WithSlowSyncsAFlushAndACleanCloseSaveEverythingAndSayNothing) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  testsupport::KillingVfs::Install(0);
  testsupport::KillingVfs::SetSyncDelay(std::chrono::milliseconds(30));
  LogCapture log;
  {
    SqliteStore store(path);
    for (int i = 0; i < 40; ++i) {
      StoreBatch batch(store);
      store.SetInt("LevelUnlock", i);
      store.SetInt("Coin", i * 10);
      if (i == 20) {
        EXPECT_TRUE(store.Flush());
      }
    }
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingWrites(), 0u);
    store.SetInt("Star", 4);
  }
  testsupport::KillingVfs::Uninstall();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Entries().front().text;
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.GetInt("LevelUnlock"), 39);
  EXPECT_EQ(reopened.GetInt("Star"), 4);
}

// -------------------------------------------------------------------------------------------------
// The log older builds kept beside the file

std::string OldLog(uint64_t firstSequence, const std::vector<std::vector<SqliteStore::Change>>& batches) {
  std::string bytes;
  uint64_t sequence = firstSequence;
  for (const auto& changes : batches) bytes += EncodeOldLogBatch({sequence++, changes});
  return bytes;
}

// Batches that set LevelUnlock to first, first + 1, ...
std::vector<std::vector<SqliteStore::Change>> LevelBatches(int count, int first = 1) {
  std::vector<std::vector<SqliteStore::Change>> batches;
  for (int i = first; i < first + count; ++i)
    batches.push_back(
        {{SqliteStore::Change::Kind::SetInt, "LevelUnlock", i, {}},
         {SqliteStore::Change::Kind::SetText, "CD", 0, std::string(40, static_cast<char>('a' + i % 26))}});
  return batches;
}

TEST(SqliteStore, AnOlderBuildsLogIsAppliedOnceAndRemoved) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteSave(path, 1);
  WriteBytes(path + ".pending-2", OldLog(1, LevelBatches(3)));
  WriteBytes(path + ".pending", OldLog(4, LevelBatches(5, 4)).substr(0, 300));  // torn by the kill
  LogCapture log;
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const int level = store.GetInt("LevelUnlock");
    EXPECT_GT(level, 3) << "the whole records of the torn log are applied";
    EXPECT_LT(level, 8) << "the torn one is not";
    EXPECT_FALSE(fs::exists(path + ".pending"));
    EXPECT_FALSE(fs::exists(path + ".pending-2"));
    store.SetInt("Coin", 2);
  }
  SqliteStore again(path);
  EXPECT_EQ(again.GetInt("Coin"), 2);
  EXPECT_GT(again.GetInt("LevelUnlock"), 3);
}

TEST(SqliteStore, ADamagedOlderLogSaysWhatItLostAndIsMovedAsideWhole) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteSave(path, 0);
  std::string bytes = OldLog(1, LevelBatches(26));
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
  WriteBytes(path + ".pending", bytes);
  LogCapture log;
  SqliteStore store(path);
  EXPECT_EQ(store.GetInt("LevelUnlock"), 26) << "the batches after the damage are applied too";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "1 batch(es) lost"))
      << (log.Entries().empty() ? "" : log.Entries().front().text);
  EXPECT_TRUE(log.Contains(LogLevel::Error, path + ".pending.damaged-1"));
  EXPECT_EQ(ReadBytes(path + ".pending.damaged-1"), bytes) << "kept as found, not truncated";
  EXPECT_FALSE(fs::exists(path + ".pending"));
}

TEST(SqliteStore, AnOversizedOlderLogIsMovedAsideUnread) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteSave(path, 5);
  {
    // A sparse 3 GiB file: nothing is written to the disk, but reading it whole would not fit.
    std::ofstream grow(path + ".pending");
  }
  ASSERT_EQ(truncate((path + ".pending").c_str(), 3ll << 30), 0);
  LogCapture log;
  SqliteStore store(path);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("LevelUnlock"), 5);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "3072 MB"));
  EXPECT_TRUE(fs::exists(path + ".pending.damaged-1"));
}

// A session that cannot write still reads what the older log holds, and leaves it for later.
TEST(SqliteStore, ASessionThatCannotWriteReadsTheOlderLogToo) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteSave(path, 2);
  WriteBytes(path + ".pending", OldLog(1, LevelBatches(9)));
  // Another copy of the game holds the file.
  const int held = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  {
    LogCapture log;
    SqliteStore store(path);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("LevelUnlock"), 9);
    EXPECT_TRUE(fs::exists(path + ".pending"));
  }
  close(held);
  SqliteStore store(path);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("LevelUnlock"), 9);
}

// -------------------------------------------------------------------------------------------------
// What a save file holds: a value of the other kind, the table written another way, its version

TEST(SqliteStore, AValueReadAsTheDefaultBecauseOfItsKindIsSaidOncePerKey) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  {
    SqliteStore store(path);
    store.SetString("LevelUnlock", "8");
    store.SetInt("CD", 3);
  }
  LogCapture log;
  SqliteStore store(path);
  EXPECT_EQ(store.GetInt("LevelUnlock"), 0);
  EXPECT_EQ(store.GetInt("LevelUnlock"), 0);
  EXPECT_EQ(store.GetString("CD"), "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'LevelUnlock'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'CD'"));
}

TEST(SqliteStore, TheTableIsJudgedByWhatItIsNotByItsText) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  RunSql(path,
         "CREATE TABLE \"kv\"(\"key\" text not null primary key,\n  kind text not null check(kind "
         "in('int','text')),"
         " ival integer, sval text,\n  check((kind='int' and ival is not null and sval is null) or "
         "(kind='text' and sval is not null and ival is null)))without rowid;"
         "INSERT INTO kv VALUES ('LevelUnlock', 'int', 12, NULL)");
  LogCapture log;
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.GetInt("LevelUnlock"), 12);
    store.SetInt("Coin", 1);
  }
  EXPECT_TRUE(DamagedCopies(dir).empty());
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), "1") << "an older save is brought to this version";
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM kv"), "2") << "the check of the constraints leaves nothing";
}

TEST(SqliteStore, ASaveOfANewerVersionIsReadButNotWritten) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteSave(path, 7);
  RunSql(path, "PRAGMA user_version=" + std::to_string(SqliteStore::kSchemaVersion + 1));
  LogCapture log;
  SqliteStore store(path);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("LevelUnlock"), 7);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "newer version"));
  store.SetInt("LevelUnlock", 8);
  EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'LevelUnlock'"), "7");
}

// -------------------------------------------------------------------------------------------------
// The after-commit hook and the sync on the calling thread (a browser: no threads)

size_t ThreadCount() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

TEST(SqliteStore, TheHookFollowsEachCommittedBatchAndTheSyncCanRunWithoutAThread) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  int commits = 0;
  const size_t threadsBefore = ThreadCount();
  SqliteStore store(path, {true, [&] { ++commits; }});
  EXPECT_EQ(ThreadCount(), threadsBefore) << "no thread of its own";
  store.SetInt("Coin", 1);
  EXPECT_EQ(commits, 1);
  {
    StoreBatch batch(store);
    store.SetInt("LevelUnlock", 2);
    store.SetInt("Star", 2);
    EXPECT_EQ(commits, 1);
  }
  EXPECT_EQ(commits, 2);
  // Synced into the file itself already: a read that ignores the log sees it.
  EXPECT_EQ(QueryText("file:" + path + "?immutable=1", "SELECT ival FROM kv WHERE key = 'Star'"), "2");
  {
    WriteLock lock(path);
    LogCapture quiet;
    store.SetInt("Coin", 3);
    EXPECT_EQ(commits, 2) << "a refused batch is not committed";
  }
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(commits, 3) << "a flush (the page is hidden) commits and calls it";
  EXPECT_EQ(QueryText(path, "SELECT ival FROM kv WHERE key = 'Coin'"), "3");
}

// -------------------------------------------------------------------------------------------------
// Choosing a store, and the preference folder

TEST(OpenStore, GivesTheStoreForThePath) {
  TempDir dir;
  LogCapture log;
  auto memory = OpenStore(":memory:");
  // The interface does not tell which store is behind it, so the type is found with dynamic_cast,
  // which gives null for any other class.
  EXPECT_NE(dynamic_cast<MemoryStore*>(memory.get()), nullptr);
  auto file = OpenStore(dir.File("save.db"));
  auto* sqlite = dynamic_cast<SqliteStore*>(file.get());
  ASSERT_NE(sqlite, nullptr);
  EXPECT_TRUE(sqlite->IsPersistent());
  EXPECT_EQ(sqlite->Path(), dir.File("save.db"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  auto none = OpenStore("");
  EXPECT_NE(dynamic_cast<MemoryStore*>(none.get()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may overwrite or free the memory getenv points to.
    // The name is kept only as a pointer, so it must outlive this object, as a literal does.
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvOverride() {
    // An empty optional means the variable was not set at all, which is restored by removing it
    // and not by setting it to empty text.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SqliteStore, DefaultPathIsSaveDbInThePreferenceFolder) {
  TempDir dir;
  // Points the preference folder into the temporary one, so the test neither reads nor writes the
  // real save of whoever runs it.
  EnvOverride data("XDG_DATA_HOME", dir.Path().c_str());
  std::string path = SqliteStore::DefaultPath("Studio", "Tiptoe");
  EXPECT_EQ(path, (dir.Path() / "Studio" / "Tiptoe" / "save.db").string());
  // DefaultPath has created the folders by itself; without that the store opened next would fall
  // back to memory, as it does for a missing folder.
  EXPECT_TRUE(fs::is_directory(dir.Path() / "Studio" / "Tiptoe"));
  SqliteStore store(path);
  EXPECT_TRUE(store.IsPersistent());
}

TEST(SqliteStore, DefaultPathIsEmptyWhenThereIsNoPreferenceFolder) {
  // Both variables have to go: by convention the data folder falls back to one under HOME when
  // XDG_DATA_HOME is unset. The values return when the two objects are destroyed, so later tests
  // are not affected.
  EnvOverride data("XDG_DATA_HOME", nullptr);
  EnvOverride home("HOME", nullptr);
  LogCapture log;
  EXPECT_EQ(SqliteStore::DefaultPath("Studio", "Tiptoe"), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Studio/Tiptoe"));
}

}  // namespace
}  // namespace engine
