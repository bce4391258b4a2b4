// SqliteStore: one table of typed rows in WAL mode, every value in memory, each batch one commit on
// the calling thread, a checkpoint about once a second, and recovery from a damaged file by moving
// it aside.
//
// Sections: handles and helpers; opening and checking the file; the checkpoints; moving files
// aside; opening the store; the older builds' log; writing; the store's operations; the
// preference folder.
#include "engine/store/SqliteStore.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/OldPendingLog.h"

namespace engine {

namespace {

// How long opening the file waits for another connection to let go of it. Writes do not wait: a
// refused commit is tried again after kRetryIntervalMs.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr long long kRetryIntervalMs = 1000;
// How often committed writes are synced to the disk (the most a power cut loses).
constexpr auto kSyncInterval = std::chrono::milliseconds(1000);
// A save holds a few kilobytes; a file or log far past this is not one, and is not read.
constexpr long long kMostSaveBytes = 64ll << 20;
constexpr long long kMostOldLogBytes = 16ll << 20;

// The row in which older builds recorded the sequence number of the last batch committed from
// their log, so that a batch is never applied twice. The leading control character keeps it apart
// from every key the game uses.
constexpr const char* kAppliedKey =
    "\x1f"
    "applied";

// One row per key. The kind column says which value column is in use, so an integer and a text are
// never confused and the file reads plainly in any SQLite browser. WITHOUT ROWID keeps the rows in
// the key's own b-tree, one lookup per read.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    " ival INTEGER,"
    " sval TEXT,"
    " CHECK ((kind = 'int' AND ival IS NOT NULL AND sval IS NULL) OR"
    "        (kind = 'text' AND sval IS NOT NULL AND ival IS NULL))"
    ") WITHOUT ROWID";

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement when a call is done with it, so no read stays open between calls and no
// binding leaks into the next use.
class StatementReset {
 public:
  explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementReset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementReset(const StatementReset&) = delete;
  StatementReset& operator=(const StatementReset&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// An empty view may carry no data pointer, which SQLite would bind as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "",
                             static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

enum class Outcome { Ready, Damaged, Unusable };

struct OpenResult {
  Outcome outcome;
  std::string reason;
};

// A file that is not a database or is corrupt may be moved aside; anything else (no folder, no
// permission, locked by another process, out of space) says nothing about the file, which must then
// be left alone.
Outcome FailureOutcome(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Outcome::Damaged;
    default:
      return Outcome::Unusable;
  }
}

std::string ErrorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// A full disk reaches us as whatever step of the opening first lacked room (an I/O error on the
// log's index, a refused setting); the player is told the cause. Below this much free space the
// log and its index cannot be made.
constexpr std::uintmax_t kLeastFreeBytes = 256 * 1024;
std::string NoRoomNote(const std::string& file) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error || space.available >= kLeastFreeBytes) return "";
  return "the disk is full, " + std::to_string(space.available / 1024) + " KB free: ";
}

// What stands at a path where a save file may be: "" for a regular file or nothing at all, else
// what it is. Never opens it, so a FIFO cannot block the start.
std::string NotAFile(const std::string& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return {};
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "not a regular file";
}

long long FileSize(const std::string& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// The companions SQLite keeps beside the file, and those of the older builds' log.
constexpr const char* kJournals[] = {"-wal", "-journal", "-shm"};
constexpr const char* kOldLogs[] = {".pending", ".pending-2"};

}  // namespace

// -------------------------------------------------------------------------------------------------
// Opening and checking the file

class SqliteStore::Database {
 public:
  // Opens the file read-write, rolling back a hot journal, and checks it; prepares the statements.
  OpenResult Open(const std::string& file);
  // Opens an existing file only to read what it holds, for a session that cannot write it.
  bool OpenForReading(const std::string& file);
  // Leaves the file and its log as they are on closing (no checkpoint), for a file moved aside.
  void KeepAsFound() {
    if (connection) sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }

  DatabaseHandle connection;
  StatementHandle setInt, setString, deleteKey, deleteAll, selectAll, begin, commit, rollback;
  bool wal = false;

  int Exec(const char* sql) const { return sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr); }
  // Runs a statement and hands back the text of its first row ("" when it has none).
  int QueryText(const char* sql, std::string& firstRow) const;
  // Applies the changes in the open transaction; with the failing key when one is refused.
  int Apply(const std::vector<Change>& changes, std::string& failedKey);
  int Step(sqlite3_stmt* statement) {
    StatementReset reset(statement);
    const int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  int SetApplied(uint64_t sequence) {
    StatementReset reset(setInt.get());
    int rc = BindText(setInt.get(), 1, kAppliedKey);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(setInt.get(), 2, static_cast<sqlite3_int64>(sequence));
    if (rc == SQLITE_OK) rc = sqlite3_step(setInt.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  // A checkpoint: syncs the log, copies it into the file and syncs that.
  bool Checkpoint(int mode = SQLITE_CHECKPOINT_PASSIVE) const {
    return !wal || sqlite3_wal_checkpoint_v2(connection.get(), nullptr, mode, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  OpenResult Fail(int rc) const { return {FailureOutcome(rc), ErrorText(connection.get(), rc)}; }
  int Prepare(const char* sql, StatementHandle& out) const;
  int PrepareStatements();
  // The full integrity check, and whether the file holds our table (columns, no triggers); an
  // empty file is ready to be filled.
  OpenResult CheckStructure(bool& empty) const;
  // Whether the table takes what the store writes and refuses what it never writes.
  OpenResult CheckConstraints();
};

int SqliteStore::Database::QueryText(const char* sql, std::string& firstRow) const {
  StatementHandle statement;
  int rc = Prepare(sql, statement);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  firstRow.clear();
  if (rc == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(statement.get(), 0))
      firstRow.assign(reinterpret_cast<const char*>(text),
                      static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::Database::Prepare(const char* sql, StatementHandle& out) const {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return rc;
}

int SqliteStore::Database::PrepareStatements() {
  const std::pair<const char*, StatementHandle*> statements[] = {
      {"INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'int', ?2, NULL)", &setInt},
      {"INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'text', NULL, ?2)", &setString},
      {"DELETE FROM kv WHERE key = ?1", &deleteKey},
      {"DELETE FROM kv WHERE key <> ?1", &deleteAll},
      {"SELECT key, kind, ival, sval FROM kv", &selectAll},
      {"BEGIN IMMEDIATE", &begin},
      {"COMMIT", &commit},
      {"ROLLBACK", &rollback},
  };
  for (const auto& [sql, handle] : statements)
    if (int rc = Prepare(sql, *handle); rc != SQLITE_OK) return rc;
  return SQLITE_OK;
}

int SqliteStore::Database::Apply(const std::vector<Change>& changes, std::string& failedKey) {
  for (const Change& c : changes) {
    sqlite3_stmt* statement = nullptr;
    int rc = SQLITE_OK;
    switch (c.kind) {
      case Change::Kind::SetInt:
        statement = setInt.get();
        rc = BindText(statement, 1, c.key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, c.number);
        break;
      case Change::Kind::SetText:
        statement = setString.get();
        rc = BindText(statement, 1, c.key);
        if (rc == SQLITE_OK) rc = BindText(statement, 2, c.text);
        break;
      case Change::Kind::Delete:
        statement = deleteKey.get();
        rc = BindText(statement, 1, c.key);
        break;
      case Change::Kind::DeleteAll:
        statement = deleteAll.get();
        rc = BindText(statement, 1, kAppliedKey);
        break;
    }
    if (!statement) continue;  // a kind no build writes
    StatementReset reset(statement);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
      failedKey = c.key;
      return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
  }
  return SQLITE_OK;
}

// The save file is small: the full check of every page and index costs little at start and finds
// damage the quick check misses (rows out of key order). The table is judged by what it is, not by
// the text it was created with: its columns (name, type, NOT NULL, key), no trigger that would make
// writes do something else, and (CheckConstraints) the rows it takes.
OpenResult SqliteStore::Database::CheckStructure(bool& empty) const {
  std::string text;
  if (int rc = QueryText("PRAGMA integrity_check(1)", text); rc != SQLITE_OK) return Fail(rc);
  if (text != "ok") return {Outcome::Damaged, "integrity check: " + text};
  if (int rc = QueryText("SELECT count(*) FROM sqlite_master", text); rc != SQLITE_OK) return Fail(rc);
  empty = text == "0";
  if (empty) return {Outcome::Ready, {}};
  if (int rc = QueryText("SELECT type FROM sqlite_master WHERE name = 'kv'", text); rc != SQLITE_OK)
    return Fail(rc);
  if (text != "table") return {Outcome::Damaged, "a database without the save table"};
  if (int rc = QueryText("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", text); rc != SQLITE_OK)
    return Fail(rc);
  if (text != "0") return {Outcome::Damaged, "the save table has triggers"};

  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int key;
  };
  static constexpr Column kColumns[] = {{"key", "TEXT", true, 1},
                                        {"kind", "TEXT", true, 0},
                                        {"ival", "INTEGER", false, 0},
                                        {"sval", "TEXT", false, 0}};
  StatementHandle info;
  if (int rc = Prepare("PRAGMA table_info(kv)", info); rc != SQLITE_OK) return Fail(rc);
  size_t n = 0;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    auto column = [&](int i) {
      const unsigned char* t = sqlite3_column_text(info.get(), i);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    std::string type = column(2);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool sound = n < std::size(kColumns) && column(1) == kColumns[n].name && type == kColumns[n].type &&
                       (sqlite3_column_int(info.get(), 3) != 0 || kColumns[n].key) == kColumns[n].notNull &&
                       sqlite3_column_int(info.get(), 5) == kColumns[n].key;
    if (!sound)
      return {Outcome::Damaged, "the save table's column " + column(1) + " is not the expected one"};
    ++n;
  }
  if (rc != SQLITE_DONE) return Fail(rc);
  if (n != std::size(kColumns))
    return {Outcome::Damaged, "the save table does not have the expected columns"};
  return {Outcome::Ready, {}};
}

OpenResult SqliteStore::Database::CheckConstraints() {
  struct Probe {
    const char* sql;
    bool taken;
  };
  // Keys no game writes; nothing of this reaches the file (the savepoint is rolled back).
  static constexpr Probe kProbes[] = {
      {"INSERT INTO kv VALUES ('\x1fp1', 'int', 1, NULL)", true},
      {"INSERT INTO kv VALUES ('\x1fp2', 'text', NULL, '')", true},
      {"INSERT INTO kv VALUES ('\x1fp1', 'int', 2, NULL)", false},  // the key is unique
      {"INSERT INTO kv VALUES (NULL, 'int', 1, NULL)", false},
      {"INSERT INTO kv VALUES ('\x1fp3', 'int', NULL, NULL)", false},
      {"INSERT INTO kv VALUES ('\x1fp4', 'int', 1, 'x')", false},
      {"INSERT INTO kv VALUES ('\x1fp5', 'text', 1, 'x')", false},
      {"INSERT INTO kv VALUES ('\x1fp6', 'text', NULL, NULL)", false},
      {"INSERT INTO kv VALUES ('\x1fp7', 'real', 1, NULL)", false},
  };
  int rc = Exec("SAVEPOINT probe");
  if (rc != SQLITE_OK) return Fail(rc);
  std::string wrong;
  for (const Probe& p : kProbes) {
    rc = Exec(p.sql);
    const bool taken = rc == SQLITE_OK;
    if (!taken && (rc & 0xff) != SQLITE_CONSTRAINT) break;  // busy, full: says nothing of the table
    if (taken != p.taken) {
      wrong = std::string(p.taken ? "refuses " : "takes ") + "a row the store " +
              (p.taken ? "writes" : "never writes");
      break;
    }
    rc = SQLITE_OK;
  }
  Exec("ROLLBACK TO probe");
  Exec("RELEASE probe");
  if (!wrong.empty()) return {Outcome::Damaged, "the save table " + wrong};
  if (rc != SQLITE_OK) return Fail(rc);
  return {Outcome::Ready, {}};
}

OpenResult SqliteStore::Database::Open(const std::string& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection.reset(raw);  // SQLite hands out a handle even on failure; it must be closed too
  if (rc != SQLITE_OK) return Fail(rc);
  // A write-protected file opens read-only without complaint; every later write would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1) return {Outcome::Unusable, "the file is read-only"};
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  if (file != ":memory:" && FileSize(file) > kMostSaveBytes)
    return {Outcome::Damaged, std::to_string(FileSize(file) >> 20) + " MB, far more than a save holds"};

  // The first read of a read-write connection rolls back a hot journal that a killed process left.
  bool empty = false;
  OpenResult checked = CheckStructure(empty);
  if (checked.outcome != Outcome::Ready) return checked;
  std::string version;
  if ((rc = QueryText("PRAGMA user_version", version)) != SQLITE_OK) return Fail(rc);
  if (std::atoi(version.c_str()) > kSchemaVersion)
    return {Outcome::Unusable, "written by a newer version of the game (save version " + version + ")"};

  // Before anything is changed, so that a file found damaged is moved aside as it was.
  if (!empty) {
    OpenResult constraints = CheckConstraints();
    if (constraints.outcome != Outcome::Ready) return constraints;
  }

  // WAL makes a commit one append to the database's own log. NORMAL leaves the syncing of it to
  // the checkpoints, which run about once a second; the automatic ones are off so that no commit
  // of the game pays for one.
  std::string mode, ignored;
  if ((rc = QueryText("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(rc);
  wal = mode == "wal";
  if (!wal && file != ":memory:")
    Log::Warning("[Store] " + file + ": write-ahead log unavailable, using journal mode '" + mode + "'");
  // Without the log each commit must sync the file itself to be safe.
  if ((rc = QueryText(wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", ignored)) != SQLITE_OK)
    return Fail(rc);
  if (wal && (rc = QueryText("PRAGMA wal_autocheckpoint=0", ignored)) != SQLITE_OK) return Fail(rc);
  if (empty && (rc = Exec(kCreateTable)) != SQLITE_OK) return Fail(rc);
  // A save of an earlier layout would be brought up to this one here, before the version is set.
  if (std::atoi(version.c_str()) != kSchemaVersion &&
      (rc = Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) != SQLITE_OK)
    return Fail(rc);
  if ((rc = PrepareStatements()) != SQLITE_OK) return Fail(rc);
  // Writes never wait for a lock: a refused commit is simply tried again later.
  sqlite3_busy_timeout(raw, 0);
  return {Outcome::Ready, {}};
}

bool SqliteStore::Database::OpenForReading(const std::string& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  // A read-only folder has no room for the log's index file that a plain read-only open needs, and
  // a log that is no file cannot be read; "immutable" reads the file as it stands, which is what a
  // clean exit leaves.
  std::string uri = "file:";
  for (char c : file) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  const bool journalsAreFiles = std::all_of(std::begin(kJournals), std::end(kJournals),
                                            [&](const char* s) { return NotAFile(file + s).empty(); });
  for (const std::string& name : {file, uri + "?immutable=1"}) {
    if (name == file && !journalsAreFiles) continue;
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READONLY | (name == file ? 0 : SQLITE_OPEN_URI);
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    connection.reset(raw);
    if (rc != SQLITE_OK) continue;
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    bool empty = false;
    if (CheckStructure(empty).outcome != Outcome::Ready || empty) continue;
    if (Prepare("SELECT key, kind, ival, sval FROM kv", selectAll) == SQLITE_OK) return true;
  }
  connection.reset();
  return false;
}

// -------------------------------------------------------------------------------------------------
// The checkpoints

// On the desktop a checkpoint waits for the disk twice, far longer than a frame may wait, so it runs
// on a thread of its own with its own connection, about once a second while there are commits to
// sync. The game's thread only sets a flag; the checkpoint never blocks its commits (WAL lets one
// writer append while a checkpoint copies).
class SqliteStore::Checkpointer {
 public:
  explicit Checkpointer(const std::string& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(raw);
      return;
    }
    db_.connection.reset(raw);
    db_.wal = true;
    db_.KeepAsFound();  // the store's own connection checkpoints last, on closing
    // A connection checkpoints only once it has read the file and so found it in WAL mode.
    std::string mode;
    if (db_.QueryText("PRAGMA journal_mode", mode) != SQLITE_OK || mode != "wal") {
      db_.connection.reset();
      return;
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  bool Running() const { return thread_.joinable(); }
  // A commit to sync (game's thread: one atomic store, no lock).
  void Committed() { dirty_.store(true, std::memory_order_release); }
  // Syncs now, waiting for a checkpoint under way (Flush).
  bool SyncNow() {
    std::lock_guard<std::mutex> lock(checkpointing_);
    dirty_.store(false);
    const bool synced = db_.Checkpoint();
    if (!synced) dirty_.store(true);
    return synced;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, kSyncInterval, [&] { return stop_; });
      if (stop_ || !dirty_.load(std::memory_order_acquire)) continue;
      lock.unlock();
      SyncNow();  // a failed one is tried again at the next round
      lock.lock();
    }
  }

  Database db_;
  std::thread thread_;
  std::mutex mutex_, checkpointing_;
  std::condition_variable wake_;
  std::atomic<bool> dirty_{false};
  bool stop_ = false;
};

// -------------------------------------------------------------------------------------------------
// Moving files aside

namespace {

// The first n for which "<file>.damaged-<n>" and its companions are all free.
std::optional<std::string> FreeAsideName(const std::string& file,
                                         std::initializer_list<const char*> companions) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = file + ".damaged-" + std::to_string(n);
    bool taken = fs::exists(fs::symlink_status(aside, error));
    for (const char* suffix : companions)
      taken = taken || fs::exists(fs::symlink_status(aside + suffix, error));
    if (!taken) return aside;
  }
  return std::nullopt;
}

// Renames the database to the first free "<path>.damaged-<n>" and takes its journals and the older
// builds' logs along: left in place, SQLite would replay their pages into the fresh database, and
// the logs' batches belong to the damaged file. Gives the new name, or nothing with the reason.
std::optional<std::string> MoveAside(const std::string& path, std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::optional<std::string> aside = FreeAsideName(path, {"-wal", "-journal", ".pending", ".pending-2"});
  if (!aside) {
    reason = "no free name to move it to";
    return std::nullopt;
  }
  fs::rename(path, *aside, error);
  if (error) {
    reason = "cannot rename it: " + error.message();
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-journal", ".pending", ".pending-2"})
    if (fs::exists(path + suffix, error)) fs::rename(path + suffix, *aside + suffix, error);
  fs::remove(path + "-shm", error);  // only an index into the log; SQLite rebuilds it
  return aside;
}

// One file moved to its first free "<file>.damaged-<n>"; the new name, or "" when it cannot be.
std::string MoveFileAside(const std::string& file) {
  std::error_code error;
  std::optional<std::string> aside = FreeAsideName(file, {});
  if (!aside) return {};
  std::filesystem::rename(file, *aside, error);
  return error ? std::string() : *aside;
}

// Takes the lock that keeps a second copy of the game off the file (an flock on the file itself,
// apart from SQLite's own locks). -1 with the reason when the file cannot be opened or is held.
int LockFile(const std::string& file, bool& busy, std::string& reason) {
  busy = false;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  int refused = errno;
  if (fd < 0 && (refused == EACCES || refused == EROFS || refused == EPERM)) {
    fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) refused = errno;  // a missing file in a read-only folder: say so
  }
  if (fd < 0) {
    reason = std::strerror(refused);
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    close(fd);
    return -1;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    busy = errno == EWOULDBLOCK;
    reason = busy ? std::string("in use by another copy of the game")
                  : std::string("cannot lock it: ") + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Opening the store

SqliteStore::SqliteStore(std::string path, StoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
  const bool memory = path_ == ":memory:";
  OpenResult result{Outcome::Ready, {}};
  bool movedAside = false;
  auto db = std::make_unique<Database>();

  // Nothing but regular files may stand where the file and its journals go: SQLite would block in
  // opening a FIFO, and read a device or fail on a folder only later.
  if (!memory) {
    for (const std::string& file : {path_, path_ + "-wal", path_ + "-journal", path_ + "-shm"}) {
      if (std::string what = NotAFile(file); !what.empty()) {
        result = {Outcome::Unusable, file + " is " + what + ", not a file"};
        break;
      }
    }
  }
  if (result.outcome == Outcome::Ready && !memory) {
    bool busy = false;
    lockFd_ = LockFile(path_, busy, result.reason);
    if (lockFd_ < 0) result.outcome = Outcome::Unusable;
  }
  if (result.outcome == Outcome::Ready) {
    result = db->Open(path_);
    if (result.outcome == Outcome::Damaged) {
      db->KeepAsFound();
      db = std::make_unique<Database>();  // the file must be closed before it is renamed
      std::string reason;
      if (std::optional<std::string> aside = MoveAside(path_, reason)) {
        Log::Error("[Store] save file " + path_ + " is damaged (" + result.reason + "); moved it to " +
                   *aside + " and started a fresh one");
        movedAside = true;
        close(lockFd_);  // the lock went with the file
        bool busy = false;
        lockFd_ = LockFile(path_, busy, result.reason);
        result = lockFd_ >= 0 ? db->Open(path_) : OpenResult{Outcome::Unusable, result.reason};
      } else {
        result = {Outcome::Unusable, result.reason + "; " + reason};
      }
    }
  }

  persistent_ = result.outcome == Outcome::Ready;
  if (persistent_) {
    db_ = std::move(db);
    LoadValues();
  } else {
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
    // What a file we cannot write still holds is read (never a damaged one), so a read-only folder
    // or a second copy of the game does not start the player from the beginning.
    db_ = std::make_unique<Database>();
    const bool opened =
        !movedAside && !memory && result.outcome == Outcome::Unusable && db_->OpenForReading(path_);
    if (opened) LoadValues();
    const bool read = opened && db_->selectAll == nullptr;  // LoadValues drops it once all is read
    if (!read) values_.clear();
    Log::Error("[Store] cannot use save file " + path_ + " (" + NoRoomNote(path_) + result.reason + "); " +
               (read ? "its progress is read, but " : "") +
               "new progress is kept in memory for this session only");
    db_ = std::make_unique<Database>();  // nothing is written
  }
  if (!memory) ReplayOldLogs(persistent_);
  if (persistent_ && !memory && !options_.syncOnCallingThread) {
    checkpointer_ = std::make_unique<Checkpointer>(path_);
    if (!checkpointer_->Running()) checkpointer_.reset();  // then Flush() and closing sync
  }
}

// Every value into memory: reads never touch the file again. Drops the read statement when every row
// was read.
void SqliteStore::LoadValues() {
  sqlite3_stmt* all = db_->selectAll.get();
  if (!all) return;
  int rc;
  {
    StatementReset reset(all);
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
      if (!key || !kind) continue;
      const sqlite3_int64 stored = sqlite3_column_int64(all, 2);
      if (std::strcmp(key, kAppliedKey) == 0) {
        appliedSequence_ = static_cast<uint64_t>(stored);
        continue;
      }
      std::string name(key, static_cast<size_t>(sqlite3_column_bytes(all, 0)));
      if (std::strcmp(kind, "int") == 0) {
        if (sqlite3_column_type(all, 2) == SQLITE_INTEGER && stored >= INT_MIN && stored <= INT_MAX) {
          toldDefault_.emplace(name, false);
          values_.emplace(std::move(name), static_cast<int>(stored));
        } else {
          Log::Warning("[Store] key " + Quoted(name) + " in " + path_ +
                       " does not hold a 32-bit integer; it reads as the default");
          toldDefault_[name] = true;
          values_.emplace(std::move(name), Unreadable{});
        }
      } else if (const unsigned char* text = sqlite3_column_text(all, 3)) {
        toldDefault_.emplace(name, false);
        values_.emplace(std::move(name), std::string(reinterpret_cast<const char*>(text),
                                                     static_cast<size_t>(sqlite3_column_bytes(all, 3))));
      }
    }
  }
  if (rc != SQLITE_DONE) {
    Log::Warning("[Store] " + path_ + ": reading it stopped (" + ErrorText(db_->connection.get(), rc) + ")");
    return;
  }
  if (!persistent_) db_->selectAll.reset();
}

// -------------------------------------------------------------------------------------------------
// The older builds' log

void SqliteStore::ReplayOldLogs(bool writable) {
  std::vector<OldLogBatch> batches;
  std::vector<std::string> sound, damaged;
  for (const char* suffix : kOldLogs) {
    const std::string file = path_ + suffix;
    if (std::string what = NotAFile(file); !what.empty()) {
      Log::Error("[Store] " + file + " is " + what + ", not a log; it is left alone");
      continue;
    }
    std::error_code error;
    if (!std::filesystem::exists(file, error)) continue;
    const long long size = FileSize(file);
    if (size > kMostOldLogBytes) {
      const std::string aside = writable ? MoveFileAside(file) : std::string();
      Log::Error("[Store] " + file + " holds " + std::to_string(size >> 20) +
                 " MB, far more than a log of a few writes; " +
                 (aside.empty() ? "it is not read" : "moved it to " + aside + " without reading it"));
      continue;
    }
    std::string bytes;
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      bytes.resize(static_cast<size_t>(size));
      size_t got = 0;
      while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      bytes.resize(got);
      close(fd);
    }
    OldLogContent content = ReadOldLog(bytes);
    if (content.damagedInside || content.missingBatches > 0) {
      damaged.push_back(file);
      Log::Error("[Store] " + file + " is damaged: " + std::to_string(content.damagedBytes) +
                 " byte(s) unreadable, " + std::to_string(content.missingBatches) +
                 " batch(es) lost between the " + std::to_string(content.batches.size()) +
                 " sound one(s), which are applied");
    } else {
      sound.push_back(file);
      if (content.damagedBytes > 0)
        Log::Warning("[Store] " + file + " ends in a write cut short by a kill (" +
                     std::to_string(content.damagedBytes) + " bytes); it had not returned and is dropped");
    }
    for (OldLogBatch& b : content.batches) batches.push_back(std::move(b));
  }
  if (sound.empty() && damaged.empty()) return;

  std::stable_sort(batches.begin(), batches.end(),
                   [](const OldLogBatch& x, const OldLogBatch& y) { return x.sequence < y.sequence; });
  const uint64_t applied = appliedSequence_;
  uint64_t last = applied;
  std::vector<Change> changes;
  for (OldLogBatch& b : batches) {
    if (b.sequence <= last) continue;  // committed already (or read from both logs)
    for (Change& c : b.changes) changes.push_back(std::move(c));
    last = b.sequence;
  }
  ApplyToMemory(changes);
  if (!writable) return;  // read for this session; the logs stay for a session that can write

  int rc = db_->Step(db_->begin.get());
  std::string failedKey;
  if (rc == SQLITE_OK) rc = db_->Apply(changes, failedKey);
  if (rc == SQLITE_OK && last != applied) rc = db_->SetApplied(last);
  if (rc == SQLITE_OK) rc = db_->Step(db_->commit.get());
  // On the disk before the logs go: a full checkpoint waits for nothing here (no one else writes).
  if (rc == SQLITE_OK && !db_->Checkpoint(SQLITE_CHECKPOINT_FULL)) rc = SQLITE_IOERR;
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_->connection.get())) db_->Step(db_->rollback.get());
    Log::Warning("[Store] " + path_ + ": could not apply its older log yet (" +
                 ErrorText(db_->connection.get(), rc) + "); it is kept and applied at the next start");
    return;
  }
  appliedSequence_ = last;
  std::error_code error;
  for (const std::string& file : sound) std::filesystem::remove(file, error);
  for (const std::string& file : damaged) {
    const std::string aside = MoveFileAside(file);
    Log::Error("[Store] the damaged " + file +
               (aside.empty() ? " could not be moved aside" : " is kept as " + aside));
  }
}

void SqliteStore::ApplyToMemory(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    if (c.kind == Change::Kind::SetInt || c.kind == Change::Kind::SetText)
      toldDefault_.try_emplace(c.key, false);
    switch (c.kind) {
      case Change::Kind::SetInt:
        values_.insert_or_assign(c.key, Value(c.number));
        break;
      case Change::Kind::SetText:
        values_.insert_or_assign(c.key, Value(c.text));
        break;
      case Change::Kind::Delete:
        if (auto it = values_.find(c.key); it != values_.end()) values_.erase(it);
        break;
      case Change::Kind::DeleteAll:
        values_.clear();
        break;
    }
  }
}

// -------------------------------------------------------------------------------------------------
// Writing

SqliteStore::~SqliteStore() {
  if (!persistent_) return;
  if (batchDepth_ > 0) {  // a batch left open cannot be finished by anyone now
    batchDepth_ = 1;
    EndBatch();
  }
  Flush();
  if (!unsaved_.empty()) {
    std::string keys;
    size_t count = 0;
    for (const std::vector<Change>& b : unsaved_)
      for (const Change& c : b)
        if (count++ < 8)
          keys += (keys.empty() ? "" : ", ") + (c.kind == Change::Kind::DeleteAll ? "(all)" : Quoted(c.key));
    Log::Error("[Store] could not save " + std::to_string(unsaved_.size()) + " batch(es) to " + path_ + " (" +
               failure_ + "); they are lost: " + keys + (count > 8 ? ", ..." : ""));
  }
  checkpointer_.reset();
  // A last full checkpoint; SQLite then removes the log on closing.
  if (db_->connection) db_->Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
  db_.reset();
  if (lockFd_ >= 0) close(lockFd_);
}

bool SqliteStore::KeepsProgress() const { return persistent_ && failure_.empty(); }

bool SqliteStore::Flush() {
  if (!persistent_) return false;
  if (!unsaved_.empty()) {
    Retry();  // told (and synced on the calling thread) by AfterCommit when it goes in
    if (!unsaved_.empty()) return false;
    if (checkpointer_) checkpointer_->SyncNow();
    return true;
  }
  if (checkpointer_)
    checkpointer_->SyncNow();
  else
    db_->Checkpoint();
  if (options_.afterCommit) options_.afterCommit();
  return true;
}

void SqliteStore::Retry() {
  if (unsaved_.empty()) return;
  lastAttemptMs_ = 0;  // now, not after the retry interval
  Commit(nullptr);
}

void SqliteStore::Commit(std::vector<Change>* batch) {
  if (!persistent_) return;
  if (batch) unsaved_.push_back(std::move(*batch));
  const long long now = NowMs();
  // While the disk refuses, a write only joins the queue; the next try is a second later.
  if (!failure_.empty() && now - lastAttemptMs_ < kRetryIntervalMs) return;
  lastAttemptMs_ = now;
  int rc = db_->Step(db_->begin.get());
  std::string failedKey;
  for (const std::vector<Change>& b : unsaved_) {
    if (rc != SQLITE_OK) break;
    rc = db_->Apply(b, failedKey);
  }
  if (rc == SQLITE_OK) rc = db_->Step(db_->commit.get());
  if (rc == SQLITE_OK) {
    unsaved_.clear();
    if (!failure_.empty()) Log::Info("[Store] " + path_ + " takes writes again; progress is saved");
    failure_.clear();
    toldTrouble_ = false;
    AfterCommit();
    return;
  }
  sqlite3* raw = db_->connection.get();
  failure_ = (failedKey.empty() ? std::string() : "key " + Quoted(failedKey) + ": ") + ErrorText(raw, rc);
  if (!sqlite3_get_autocommit(raw)) db_->Step(db_->rollback.get());
  if (!toldTrouble_) {
    Log::Error("[Store] could not save to " + path_ + " (" + failure_ +
               "); progress is kept in memory and saved when the disk takes writes again");
    toldTrouble_ = true;
  }
}

void SqliteStore::AfterCommit() {
  if (checkpointer_)
    checkpointer_->Committed();
  else if (options_.syncOnCallingThread)
    db_->Checkpoint();
  if (options_.afterCommit) options_.afterCommit();
}

// -------------------------------------------------------------------------------------------------
// The store's operations

void SqliteStore::Submit(Change change) {
  if (batchDepth_ > 0) {
    batch_.push_back(std::move(change));
    return;
  }
  std::vector<Change> changes;
  changes.push_back(std::move(change));
  Commit(&changes);
}

void SqliteStore::BeginBatch() { ++batchDepth_; }

void SqliteStore::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  if (!batch_.empty()) Commit(&batch_);
  batch_.clear();
}

void SqliteStore::Rewritten(std::string_view key) {
  if (toldDefault_.empty()) return;
  if (auto it = toldDefault_.find(key); it != toldDefault_.end()) toldDefault_.erase(it);
}

void SqliteStore::TellDefaulted(std::string_view key, const char* why) {
  // Only what the file held: a value this session wrote is read as the game itself chose.
  auto it = toldDefault_.find(key);
  if (it == toldDefault_.end() || it->second) return;
  it->second = true;
  Log::Warning("[Store] key " + Quoted(key) + " in " + path_ + " " + why + "; it reads as the default");
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* number = std::get_if<int>(&it->second)) return *number;
  if (std::holds_alternative<std::string>(it->second)) TellDefaulted(key, "holds a text, not an integer");
  return defaultValue;
}

void SqliteStore::SetInt(std::string_view key, int value) {
  Rewritten(key);
  values_.insert_or_assign(std::string(key), Value(value));
  Submit({Change::Kind::SetInt, std::string(key), value, {}});
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
  if (std::holds_alternative<int>(it->second)) TellDefaulted(key, "holds an integer, not a text");
  return std::string(defaultValue);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  Rewritten(key);
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  Submit({Change::Kind::SetText, std::string(key), 0, std::string(value)});
}

bool SqliteStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void SqliteStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  Submit({Change::Kind::Delete, std::string(key), 0, {}});
}

void SqliteStore::DeleteAll() {
  values_.clear();
  Submit({Change::Kind::DeleteAll, {}, 0, {}});
}

// -------------------------------------------------------------------------------------------------
// The preference folder

std::string SqliteStore::DefaultPath(std::string_view organisation, std::string_view app) {
  const std::string org(organisation);
  const std::string name(app);
  char* folder = SDL_GetPrefPath(org.c_str(), name.c_str());
  if (!folder) {
    Log::Error("[Store] no preference folder for " + org + "/" + name + ": " + SDL_GetError());
    return {};
  }
  std::string path = std::string(folder) + "save.db";
  SDL_free(folder);
  return path;
}

}  // namespace engine
