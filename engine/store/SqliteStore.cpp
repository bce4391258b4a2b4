// SqliteStore: one table of typed rows in WAL mode with full sync, cached statements, and recovery
// from a damaged file by moving it aside.
//
// Sections: handles and helpers; opening and checking the file; moving a damaged file aside; the
// store's operations; the preference folder.
#include "engine/store/SqliteStore.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// How long a write waits for another connection (a second copy of the game) to let go of the file.
constexpr int kBusyTimeoutMs = 1000;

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
// be left alone. An SQL error while setting up the table means the file holds someone else's
// schema.
Outcome FailureOutcome(int rc, bool settingUpTable) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Outcome::Damaged;
    case SQLITE_ERROR:
      return settingUpTable ? Outcome::Damaged : Outcome::Unusable;
    default:
      return Outcome::Unusable;
  }
}

std::string ErrorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

}  // namespace

// -------------------------------------------------------------------------------------------------
// Opening and checking the file

class SqliteStore::Database {
 public:
  OpenResult Open(const std::string& file);

  DatabaseHandle connection;
  StatementHandle getInt, getString, setInt, setString, hasKey, deleteKey, deleteAll;
  bool persistent = false;

 private:
  OpenResult Fail(int rc, bool settingUpTable) const {
    return {FailureOutcome(rc, settingUpTable), ErrorText(connection.get(), rc)};
  }
  // Runs a statement and hands back the text of its first row ("" when it has none).
  int QueryText(const char* sql, std::string& firstRow) const;
  int Prepare(const char* sql, StatementHandle& out) const;
  int PrepareStatements();
  static OpenResult Inspect(const std::string& file);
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
      {"SELECT ival FROM kv WHERE key = ?1 AND kind = 'int'", &getInt},
      {"SELECT sval FROM kv WHERE key = ?1 AND kind = 'text'", &getString},
      {"INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'int', ?2, NULL)", &setInt},
      {"INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'text', NULL, ?2)",
       &setString},
      {"SELECT 1 FROM kv WHERE key = ?1", &hasKey},
      {"DELETE FROM kv WHERE key = ?1", &deleteKey},
      {"DELETE FROM kv", &deleteAll},
  };
  for (const auto& [sql, handle] : statements)
    if (int rc = Prepare(sql, *handle); rc != SQLITE_OK) return rc;
  return SQLITE_OK;
}

// Looks at an existing file through a read-only connection. That leaves the file and its journals
// exactly as they were found (a read-write connection would replay or delete a journal on closing),
// so a damaged file can be moved aside whole. The save file is small: a full check of its pages
// costs little and catches damage at start rather than in the middle of play.
OpenResult SqliteStore::Database::Inspect(const std::string& file) {
  Database probe;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  probe.connection.reset(raw);  // SQLite hands out a handle even on failure; it must be closed too
  if (rc != SQLITE_OK) return probe.Fail(rc, false);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  std::string check;
  if ((rc = probe.QueryText("PRAGMA quick_check", check)) != SQLITE_OK)
    return probe.Fail(rc, false);
  if (check != "ok") return {Outcome::Damaged, "integrity check: " + check};
  std::string schemaObjects, saveTables;
  if ((rc = probe.QueryText("SELECT count(*) FROM sqlite_master", schemaObjects)) != SQLITE_OK)
    return probe.Fail(rc, false);
  if (schemaObjects == "0") return {Outcome::Ready, {}};  // an empty database: ours to fill
  if ((rc = probe.QueryText(
           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
           saveTables)) != SQLITE_OK)
    return probe.Fail(rc, false);
  if (saveTables != "1") return {Outcome::Damaged, "a database without the save table"};
  if ((rc = probe.PrepareStatements()) != SQLITE_OK) return probe.Fail(rc, true);
  return {Outcome::Ready, {}};
}

OpenResult SqliteStore::Database::Open(const std::string& file) {
  std::error_code error;
  if (file != ":memory:" && std::filesystem::exists(file, error)) {
    OpenResult inspected = Inspect(file);
    if (inspected.outcome != Outcome::Ready) return inspected;
  }
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection.reset(raw);
  if (rc != SQLITE_OK) return Fail(rc, false);
  // A write-protected file opens read-only without complaint; every later write would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1) return {Outcome::Unusable, "the file is read-only"};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // WAL makes a commit one append to the log; FULL syncs that log at every commit, so a write has
  // reached the disk when the call returns, across power loss too. NORMAL would be cheaper and
  // survives a killed process, but can lose the last writes if the machine itself stops.
  std::string mode, ignored;
  if ((rc = QueryText("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(rc, false);
  if (mode != "wal" && file != ":memory:")
    Log::Warning("[Store] " + file + ": write-ahead log unavailable, using journal mode '" + mode +
                 "'");
  if ((rc = QueryText("PRAGMA synchronous=FULL", ignored)) != SQLITE_OK) return Fail(rc, false);
  if ((rc = QueryText(kCreateTable, ignored)) != SQLITE_OK) return Fail(rc, true);
  if ((rc = PrepareStatements()) != SQLITE_OK) return Fail(rc, true);
  return {Outcome::Ready, {}};
}

// -------------------------------------------------------------------------------------------------
// Moving a damaged file aside

namespace {

// Renames the file to the first free "<path>.damaged-<n>" and takes its journal files along: left
// in place, SQLite would replay their pages into the fresh database. Gives the new name, or nothing
// with the reason when the file cannot be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    reason = "not a regular file";
    return std::nullopt;
  }
  constexpr const char* kCompanions[] = {"-wal", "-journal"};
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".damaged-" + std::to_string(n);
    bool taken = fs::exists(fs::symlink_status(aside, error));
    for (const char* suffix : kCompanions)
      taken = taken || fs::exists(fs::symlink_status(aside + suffix, error));
    if (taken) continue;
    fs::rename(path, aside, error);
    if (error) {
      reason = "cannot rename it: " + error.message();
      return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
      if (fs::exists(path + suffix, error)) fs::rename(path + suffix, aside + suffix, error);
    }
    fs::remove(path + "-shm", error);  // only an index into the log; SQLite rebuilds it
    return aside;
  }
  reason = "no free name to move it to";
  return std::nullopt;
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  auto db = std::make_unique<Database>();
  OpenResult result = db->Open(path_);
  if (result.outcome == Outcome::Damaged) {
    db = std::make_unique<Database>();  // the file must be closed before it is renamed
    std::string reason;
    if (std::optional<std::string> aside = MoveAside(path_, reason)) {
      Log::Error("[Store] save file " + path_ + " is damaged (" + result.reason +
                 "); moved it to " + *aside + " and started a fresh one");
      result = db->Open(path_);
    } else {
      result = {Outcome::Unusable, result.reason + "; " + reason};
    }
  }
  if (result.outcome != Outcome::Ready) {
    Log::Error("[Store] cannot use save file " + path_ + " (" + result.reason +
               "); progress is kept in memory for this session only");
    db = std::make_unique<Database>();
    if (db->Open(":memory:").outcome != Outcome::Ready) {
      Log::Error("[Store] cannot open an in-memory store either; nothing will be kept");
      db = std::make_unique<Database>();  // no statements: reads give defaults, writes do nothing
    }
  } else {
    db->persistent = true;
  }
  db_ = std::move(db);
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::IsPersistent() const { return db_->persistent; }

// -------------------------------------------------------------------------------------------------
// The store's operations

namespace {

void ReportFailure(sqlite3* db, const std::string& path, const char* action, std::string_view key,
                   int rc) {
  Log::Error("[Store] could not " + std::string(action) + " key " + Quoted(key) + " in " + path +
             ": " + ErrorText(db, rc));
}

// Steps a write to completion; in autocommit mode that one statement is the whole transaction.
void RunWrite(sqlite3* db, sqlite3_stmt* statement, int bindResult, const std::string& path,
              const char* action, std::string_view key) {
  int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
  if (rc != SQLITE_DONE) ReportFailure(db, path, action, key, rc);
}

}  // namespace

int SqliteStore::GetInt(std::string_view key, int defaultValue) {
  sqlite3_stmt* statement = db_->getInt.get();
  if (!statement) return defaultValue;
  StatementReset reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    sqlite3_int64 stored = sqlite3_column_int64(statement, 0);
    if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER && stored >= INT_MIN &&
        stored <= INT_MAX)
      return static_cast<int>(stored);
    Log::Warning("[Store] key " + Quoted(key) + " in " + path_ +
                 " does not hold a 32-bit integer; reading the default");
    return defaultValue;
  }
  if (rc != SQLITE_DONE) ReportFailure(db_->connection.get(), path_, "read", key, rc);
  return defaultValue;
}

void SqliteStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* statement = db_->setInt.get();
  if (!statement) return;
  StatementReset reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, value);
  RunWrite(db_->connection.get(), statement, rc, path_, "save", key);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
  sqlite3_stmt* statement = db_->getString.get();
  if (!statement) return std::string(defaultValue);
  StatementReset reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    if (!text) return std::string(defaultValue);
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
  }
  if (rc != SQLITE_DONE) ReportFailure(db_->connection.get(), path_, "read", key, rc);
  return std::string(defaultValue);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* statement = db_->setString.get();
  if (!statement) return;
  StatementReset reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = BindText(statement, 2, value);
  RunWrite(db_->connection.get(), statement, rc, path_, "save", key);
}

bool SqliteStore::HasKey(std::string_view key) {
  sqlite3_stmt* statement = db_->hasKey.get();
  if (!statement) return false;
  StatementReset reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReportFailure(db_->connection.get(), path_, "look up", key, rc);
  return false;
}

void SqliteStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* statement = db_->deleteKey.get();
  if (!statement) return;
  StatementReset reset(statement);
  RunWrite(db_->connection.get(), statement, BindText(statement, 1, key), path_, "delete", key);
}

void SqliteStore::DeleteAll() {
  sqlite3_stmt* statement = db_->deleteAll.get();
  if (!statement) return;
  StatementReset reset(statement);
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE)
    Log::Error("[Store] could not delete all keys in " + path_ + ": " +
               ErrorText(db_->connection.get(), rc));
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
