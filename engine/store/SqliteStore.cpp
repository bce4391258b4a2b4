// SqliteStore: one table of typed rows in WAL mode, every value in memory, a log of returned writes
// that a background thread commits and syncs, and recovery from a damaged file by moving it aside.
//
// Sections: handles and helpers; the pending log's records; opening and checking the file; the
// background writer; moving a damaged file aside; opening the store; the store's operations; the
// preference folder.
#include "engine/store/SqliteStore.h"

#include <SDL_error.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// How long opening the file waits for another connection to let go of it. The background writer
// does not wait: a refused commit is tried again after kRetryInterval.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr auto kRetryInterval = std::chrono::milliseconds(1000);
// How often the background writer syncs what it committed to the disk (the most a power cut loses).
constexpr auto kSyncInterval = std::chrono::milliseconds(1000);

// The row that records the sequence number of the last batch committed from the pending log, so a
// batch is never applied twice and never over a newer one. The leading control character keeps it
// apart from every key the game uses.
constexpr const char* kAppliedKey = "\x1f" "applied";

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
// The pending log's records
//
// Each record is one batch: payload length (u32), sequence (u64), payload, CRC-32 of all before it
// (u32), little-endian. The payload is a change count (u32) and the changes: kind (u8), key length
// (u32) and key, then a 32-bit integer or a text length (u32) and text.

namespace {

uint32_t Crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

template <class T>
void Put(std::string& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i)
    out += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

// Reads little-endian fields from a view, refusing to run past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    if (bytes_.size() - at_ < sizeof(T)) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += sizeof(T);
    value = static_cast<T>(v);
    return true;
  }
  bool Text(std::string& out) {
    uint32_t size = 0;
    if (!Get(size) || bytes_.size() - at_ < size) return false;
    out.assign(bytes_.substr(at_, size));
    at_ += size;
    return true;
  }
  size_t At() const { return at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

constexpr size_t kRecordOverhead = 4 + 8 + 4;

}  // namespace

std::string SqliteStore::EncodeBatch(const LoggedBatch& batch) {
  std::string payload;
  Put<uint32_t>(payload, static_cast<uint32_t>(batch.changes.size()));
  for (const Change& c : batch.changes) {
    Put<uint8_t>(payload, static_cast<uint8_t>(c.kind));
    Put<uint32_t>(payload, static_cast<uint32_t>(c.key.size()));
    payload += c.key;
    if (c.kind == Change::Kind::SetInt) Put<uint32_t>(payload, static_cast<uint32_t>(c.number));
    if (c.kind == Change::Kind::SetText) {
      Put<uint32_t>(payload, static_cast<uint32_t>(c.text.size()));
      payload += c.text;
    }
  }
  std::string record;
  record.reserve(payload.size() + kRecordOverhead);
  Put<uint32_t>(record, static_cast<uint32_t>(payload.size()));
  Put<uint64_t>(record, batch.sequence);
  record += payload;
  Put<uint32_t>(record, Crc32(record));
  return record;
}

std::vector<SqliteStore::LoggedBatch> SqliteStore::ReadLog(std::string_view bytes) {
  std::vector<LoggedBatch> batches;
  size_t at = 0;
  while (bytes.size() - at >= kRecordOverhead) {
    Reader header(bytes.substr(at));
    uint32_t size = 0;
    uint64_t sequence = 0;
    header.Get(size);
    header.Get(sequence);
    if (size > bytes.size() - at - kRecordOverhead) break;  // torn
    const std::string_view body = bytes.substr(at, 12 + size);
    Reader tail(bytes.substr(at + 12 + size, 4));
    uint32_t crc = 0;
    tail.Get(crc);
    if (crc != Crc32(body)) break;  // torn or damaged
    if (!batches.empty() && sequence != batches.back().sequence + 1) break;  // an older record
    LoggedBatch batch{sequence, {}};
    Reader payload(body.substr(12));
    uint32_t count = 0;
    bool sound = payload.Get(count);
    for (uint32_t i = 0; sound && i < count; ++i) {
      uint8_t kind = 0;
      Change c{Change::Kind::Delete, {}, 0, {}};
      sound = payload.Get(kind) && payload.Text(c.key);
      if (!sound) break;
      c.kind = static_cast<Change::Kind>(kind);
      uint32_t number = 0;
      switch (c.kind) {
        case Change::Kind::SetInt:
          sound = payload.Get(number);
          c.number = static_cast<int>(number);
          break;
        case Change::Kind::SetText:
          sound = payload.Text(c.text);
          break;
        case Change::Kind::Delete:
        case Change::Kind::DeleteAll:
          break;
        default:
          sound = false;
      }
      if (sound) batch.changes.push_back(std::move(c));
    }
    if (!sound || !payload.AtEnd()) break;
    batches.push_back(std::move(batch));
    at += kRecordOverhead + size;
  }
  return batches;
}

// -------------------------------------------------------------------------------------------------
// Opening and checking the file

class SqliteStore::Database {
 public:
  OpenResult Open(const std::string& file);
  // Opens an existing file only to read what it holds, for a session that cannot write it.
  bool OpenForReading(const std::string& file);

  DatabaseHandle connection;
  StatementHandle setInt, setString, deleteKey, deleteAll, selectAll;
  bool persistent = false;
  bool wal = false;

  int Exec(const char* sql) const {
    return sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr);
  }
  // Runs a statement and hands back the text of its first row ("" when it has none).
  int QueryText(const char* sql, std::string& firstRow) const;
  // Applies the changes in the open transaction; false with the failing key when one is refused.
  int Apply(const std::vector<Change>& changes, std::string& failedKey);
  // The sequence number of the last committed batch of the pending log (0 for none).
  uint64_t Applied() const;
  int SetApplied(uint64_t sequence) const {
    StatementHandle statement;
    int rc = Prepare("INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'int', ?2, NULL)",
                     statement);
    if (rc == SQLITE_OK) rc = BindText(statement.get(), 1, kAppliedKey);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement.get(), 2, static_cast<sqlite3_int64>(sequence));
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

 private:
  OpenResult Fail(int rc, bool settingUpTable) const {
    return {FailureOutcome(rc, settingUpTable), ErrorText(connection.get(), rc)};
  }
  int Prepare(const char* sql, StatementHandle& out) const;
  int PrepareStatements();
  // The full integrity check and the schema check of an open connection.
  OpenResult Check() const;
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
      {"INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'int', ?2, NULL)", &setInt},
      {"INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, 'text', NULL, ?2)",
       &setString},
      {"DELETE FROM kv WHERE key = ?1", &deleteKey},
      {"DELETE FROM kv WHERE key <> ?1", &deleteAll},
      {"SELECT key, kind, ival, sval FROM kv", &selectAll},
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
    StatementReset reset(statement);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
      failedKey = c.key;
      return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
  }
  return SQLITE_OK;
}

uint64_t SqliteStore::Database::Applied() const {
  std::string text;
  if (QueryText("SELECT ival FROM kv WHERE key = '\x1f" "applied' AND kind = 'int'", text) !=
          SQLITE_OK ||
      text.empty())
    return 0;
  return static_cast<uint64_t>(std::strtoull(text.c_str(), nullptr, 10));
}

namespace {

// The schema text SQLite records for our table, taken from SQLite itself so that it matches the
// way it normalises the statement.
const std::string& ExpectedSchema() {
  static const std::string schema = [] {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    DatabaseHandle db(raw);
    sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
    std::string text;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = 'kv'", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      if (const unsigned char* sql = sqlite3_column_text(statement, 0))
        text = reinterpret_cast<const char*>(sql);
    sqlite3_finalize(statement);
    return text;
  }();
  return schema;
}

}  // namespace

// The save file is small: the full check of every page and index costs little at start and finds
// damage the quick check misses (rows out of key order). The file must hold exactly our table: a
// changed constraint, an extra trigger or index would make writes fail or do something else.
OpenResult SqliteStore::Database::Check() const {
  std::string check;
  if (int rc = QueryText("PRAGMA integrity_check(1)", check); rc != SQLITE_OK)
    return Fail(rc, false);
  if (check != "ok") return {Outcome::Damaged, "integrity check: " + check};
  StatementHandle objects;
  if (int rc = Prepare("SELECT type, name, sql FROM sqlite_master", objects); rc != SQLITE_OK)
    return Fail(rc, false);
  int count = 0;
  bool ours = false;
  int rc;
  while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
    ++count;
    auto column = [&](int i) {
      const unsigned char* text = sqlite3_column_text(objects.get(), i);
      return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    };
    ours = ours || (column(0) == "table" && column(1) == "kv" && column(2) == ExpectedSchema());
  }
  if (rc != SQLITE_DONE) return Fail(rc, false);
  if (count == 0) return {Outcome::Ready, {}};  // an empty database: ours to fill
  if (!ours) return {Outcome::Damaged, "a database without the save table"};
  if (count != 1) return {Outcome::Damaged, "the save table is not the expected one"};
  return {Outcome::Ready, {}};
}

// Looks at an existing file through a read-only connection. That leaves the file and its journals
// exactly as they were found (a read-write connection would replay or delete a journal on closing),
// so a damaged file can be moved aside whole.
OpenResult SqliteStore::Database::Inspect(const std::string& file) {
  Database probe;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  probe.connection.reset(raw);  // SQLite hands out a handle even on failure; it must be closed too
  if (rc != SQLITE_OK) return probe.Fail(rc, false);
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  return probe.Check();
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
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);

  // WAL makes a commit one append to the database's own log. NORMAL leaves the syncing of it to
  // the checkpoints, which the background writer runs about once a second; the automatic ones are
  // off so that they happen only there.
  std::string mode, ignored;
  if ((rc = QueryText("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(rc, false);
  wal = mode == "wal";
  if (!wal && file != ":memory:")
    Log::Warning("[Store] " + file + ": write-ahead log unavailable, using journal mode '" + mode +
                 "'");
  // Without the log each commit must sync the file itself to be safe.
  if ((rc = QueryText(wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", ignored)) !=
      SQLITE_OK)
    return Fail(rc, false);
  if (wal && (rc = QueryText("PRAGMA wal_autocheckpoint=0", ignored)) != SQLITE_OK)
    return Fail(rc, false);
  if ((rc = QueryText(kCreateTable, ignored)) != SQLITE_OK) return Fail(rc, true);
  if ((rc = PrepareStatements()) != SQLITE_OK) return Fail(rc, true);
  // The background writer never waits for a lock: a refused commit is simply tried again later.
  sqlite3_busy_timeout(raw, 0);
  return {Outcome::Ready, {}};
}

bool SqliteStore::Database::OpenForReading(const std::string& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  // A read-only folder has no room for the log's index file that a plain read-only open needs;
  // "immutable" reads the file as it stands, which is what a clean exit leaves.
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
  for (const std::string& name : {file, uri + "?immutable=1"}) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READONLY | (name == file ? 0 : SQLITE_OPEN_URI);
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    connection.reset(raw);
    if (rc != SQLITE_OK) continue;
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    std::string objects;
    if (Check().outcome != Outcome::Ready ||
        QueryText("SELECT count(*) FROM sqlite_master", objects) != SQLITE_OK)
      continue;
    if (objects == "0") return false;  // nothing to read
    if (Prepare("SELECT key, kind, ival, sval FROM kv", selectAll) == SQLITE_OK) return true;
  }
  connection.reset();
  return false;
}

// -------------------------------------------------------------------------------------------------
// The background writer

// Owns the database connection once the store is open. The main thread appends each batch to the
// active one of two pending logs (one write() to the page cache) and queues it; this thread commits
// queued batches, each commit also recording the last sequence number, and about once a second runs
// a checkpoint, which syncs the database's log and then the file. After each sync the other pending
// log, whose batches are all on the disk by then, is emptied and becomes the active one, so no
// emptying ever happens under the lock the main thread takes.
class SqliteStore::Writer {
 public:
  Writer(std::unique_ptr<Database> db, std::array<int, 2> logFds, uint64_t nextSequence)
      : db_(std::move(db)), logFds_(logFds), nextSequence_(nextSequence) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    for (int fd : logFds_)
      if (fd >= 0) close(fd);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Logs and queues one batch (main thread). False when the log could not take it, so a killed
  // process would lose it until it is committed.
  bool Submit(std::vector<Change> changes) {
    bool logged;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      LoggedBatch batch{nextSequence_++, std::move(changes)};
      logged = AppendToLog(batch);
      incoming_.push_back(std::move(batch));
      pending_.fetch_add(1, std::memory_order_relaxed);
    }
    wake_.notify_one();
    return logged;
  }

  bool Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An attempt under way may predate this call's writes: wait for the one after it.
    const uint64_t target = attempts_ + (committing_ ? 2 : 1);
    retryNow_ = true;
    wake_.notify_all();
    done_.wait(lock, [&] { return pending_.load() == 0 || attempts_ >= target || !running_; });
    return pending_.load() == 0;
  }

  size_t Pending() const { return pending_.load(std::memory_order_relaxed); }

  // The failure the writer met last, empty while commits succeed.
  std::string Failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
  }
  bool LogBroken() const { return logBroken_.load(); }

  // Whether the main thread has said that progress is not being kept, so it is said once.
  mutable bool toldTrouble = false;

 private:
  bool AppendToLog(const LoggedBatch& batch) {
    const int fd = logFds_[active_];
    // After a torn record nothing later would be read back: wait for the next log.
    if (fd < 0 || logBroken_) return false;
    const std::string record = EncodeBatch(batch);
    size_t done = 0;
    while (done < record.size()) {
      ssize_t n = write(fd, record.data() + done, record.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    lastLogged_[active_] = batch.sequence;
    if (done == record.size()) return true;
    logBroken_ = true;
    return false;
  }

  void Run() {
    // Below the main thread, so that on a busy or single core the frame comes first and the
    // commits fill the gaps.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    using Clock = std::chrono::steady_clock;
    auto lastSync = Clock::now();
    auto lastAttempt = Clock::time_point{};
    bool unsynced = false;
    uint64_t committed = 0;
    std::vector<LoggedBatch> inflight;  // taken from incoming_, not committed yet
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      const bool failing = !failure_.empty();
      wake_.wait_for(lock, kSyncInterval, [&] {
        return stop_ || retryNow_ ||
               (pending_.load() > 0 && (!failing || Clock::now() - lastAttempt >= kRetryInterval));
      });
      const bool stopping = stop_;
      const bool forced = retryNow_ || stopping;
      retryNow_ = false;
      bool attempted = false;
      if (pending_.load() > 0 &&
          (forced || failure_.empty() || Clock::now() - lastAttempt >= kRetryInterval)) {
        if (inflight.empty()) inflight.swap(incoming_);  // O(1) under the lock
        committing_ = true;
        lock.unlock();
        std::string failure = Commit(inflight);
        lastAttempt = Clock::now();
        lock.lock();
        committing_ = false;
        if (failure.empty()) {
          committed = inflight.back().sequence;
          pending_.fetch_sub(inflight.size());
          lock.unlock();
          inflight.clear();  // freeing happens outside the lock too
          lock.lock();
          unsynced = true;
        }
        failure_ = failure;
        attempted = true;
        if (failure.empty() && !incoming_.empty() && !stopping) {
          retryNow_ = retryNow_ || forced;  // catch up first; a forced round stays forced
          continue;
        }
      }
      // A forced round (Flush, closing) also syncs, so that it ends with everything on the disk.
      if (unsynced && (forced || Clock::now() - lastSync >= kSyncInterval)) {
        const int other = 1 - active_;
        const bool otherDone = lastLogged_[other] <= committed;
        lock.unlock();
        bool synced = Sync();
        // The other log's batches are all committed and now synced: empty it, outside the lock.
        bool emptied = synced && otherDone &&
                       (logFds_[other] < 0 || ftruncate(logFds_[other], 0) == 0);
        lastSync = Clock::now();
        lock.lock();
        if (synced) unsynced = false;
        if (emptied) {
          active_ = other;
          lastLogged_[other] = 0;
          logBroken_ = false;
        }
      }
      if (attempted || forced) {
        ++attempts_;
        done_.notify_all();
      }
      if (stopping && (pending_.load() == 0 || !failure_.empty())) {
        running_ = false;
        done_.notify_all();
        return;
      }
    }
  }

  // Commits the batches in one transaction with the last sequence number; the failure or "".
  std::string Commit(const std::vector<LoggedBatch>& batches) {
    sqlite3* db = db_->connection.get();
    int rc = db_->Exec("BEGIN IMMEDIATE");
    std::string failedKey;
    for (const LoggedBatch& b : batches) {
      if (rc != SQLITE_OK) break;
      rc = db_->Apply(b.changes, failedKey);
    }
    if (rc == SQLITE_OK) rc = db_->SetApplied(batches.back().sequence);
    if (rc == SQLITE_OK) rc = db_->Exec("COMMIT");
    if (rc == SQLITE_OK) return {};
    std::string reason = ErrorText(db, rc);
    if (!sqlite3_get_autocommit(db)) db_->Exec("ROLLBACK");
    return (failedKey.empty() ? std::string() : "key " + Quoted(failedKey) + ": ") + reason;
  }

  bool Sync() {
    if (!db_->wal) return true;  // each commit synced itself
    return sqlite3_wal_checkpoint_v2(db_->connection.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                     nullptr, nullptr) == SQLITE_OK;
  }

  std::unique_ptr<Database> db_;
  std::array<int, 2> logFds_;
  int active_ = 0;                         // the log the main thread appends to
  std::array<uint64_t, 2> lastLogged_{};  // the last sequence appended to each log
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<LoggedBatch> incoming_;
  std::atomic<size_t> pending_{0};
  uint64_t nextSequence_;
  uint64_t attempts_ = 0;
  std::string failure_;
  std::atomic<bool> logBroken_{false};
  bool stop_ = false, retryNow_ = false, running_ = true, committing_ = false;
};

// -------------------------------------------------------------------------------------------------
// Moving a damaged file aside

namespace {

// Renames the file to the first free "<path>.damaged-<n>" and takes its journal files along: left
// in place, SQLite would replay their pages into the fresh database, and the pending log's batches
// belong to the damaged file. Gives the new name, or nothing with the reason when the file cannot
// be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    reason = "not a regular file";
    return std::nullopt;
  }
  constexpr const char* kCompanions[] = {"-wal", "-journal", ".pending", ".pending-2"};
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

// Opens a pending log beside the database; the first is locked too. A lock held elsewhere means
// another copy of the game is using the save: -1 with busy set.
int OpenPendingLog(const std::string& file, bool lock, bool& busy, std::string& reason) {
  busy = false;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = "cannot open " + file + ": " + std::strerror(errno);
    return -1;
  }
  if (lock && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    busy = errno == EWOULDBLOCK;
    reason = busy ? std::string("in use by another copy of the game")
                  : "cannot lock " + file + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

std::string ReadWhole(int fd) {
  std::string bytes;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return bytes;
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Opening the store

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  auto db = std::make_unique<Database>();
  OpenResult result = db->Open(path_);
  bool movedAside = false;
  if (result.outcome == Outcome::Damaged) {
    db = std::make_unique<Database>();  // the file must be closed before it is renamed
    std::string reason;
    if (std::optional<std::string> aside = MoveAside(path_, reason)) {
      Log::Error("[Store] save file " + path_ + " is damaged (" + result.reason +
                 "); moved it to " + *aside + " and started a fresh one");
      movedAside = true;
      result = db->Open(path_);
    } else {
      result = {Outcome::Unusable, result.reason + "; " + reason};
    }
  }

  std::array<int, 2> logFds{-1, -1};
  uint64_t nextSequence = 1;
  if (result.outcome == Outcome::Ready && path_ != ":memory:") {
    bool busy = false;
    std::string reason;
    logFds[0] = OpenPendingLog(path_ + ".pending", true, busy, reason);
    if (logFds[0] >= 0) logFds[1] = OpenPendingLog(path_ + ".pending-2", false, busy, reason);
    if (busy) {
      result = {Outcome::Unusable, reason};
    } else if (logFds[0] < 0 || logFds[1] < 0) {
      Log::Warning("[Store] " + path_ + ": " + reason +
                   "; each write is safe only once it is committed");
    }
    if (!busy) {
      // Batches a killed process had logged but not committed: applied in one transaction, in
      // sequence and each only when newer than what the file holds, then synced before the logs
      // are emptied.
      std::vector<LoggedBatch> logged;
      for (int fd : logFds)
        if (fd >= 0)
          for (LoggedBatch& b : ReadLog(ReadWhole(fd))) logged.push_back(std::move(b));
      std::sort(logged.begin(), logged.end(),
                [](const LoggedBatch& x, const LoggedBatch& y) { return x.sequence < y.sequence; });
      const uint64_t applied = db->Applied();
      uint64_t last = applied;
      int rc = db->Exec("BEGIN IMMEDIATE");
      std::string failedKey;
      for (const LoggedBatch& b : logged) {
        if (rc != SQLITE_OK || b.sequence > last + 1) break;  // a gap: nothing after it is whole
        if (b.sequence <= last) continue;
        rc = db->Apply(b.changes, failedKey);
        last = b.sequence;
      }
      if (rc == SQLITE_OK && last != applied) rc = db->SetApplied(last);
      if (rc == SQLITE_OK) rc = db->Exec("COMMIT");
      if (rc == SQLITE_OK && db->wal)
        rc = sqlite3_wal_checkpoint_v2(db->connection.get(), nullptr, SQLITE_CHECKPOINT_FULL,
                                       nullptr, nullptr);
      if (rc == SQLITE_OK) {
        for (int fd : logFds)
          if (fd >= 0 && ftruncate(fd, 0) != 0) {
            // Its records stay and are skipped as already applied at the next start.
          }
      } else {
        if (!sqlite3_get_autocommit(db->connection.get())) db->Exec("ROLLBACK");
        Log::Warning("[Store] " + path_ + ": could not apply its pending log yet (" +
                     ErrorText(db->connection.get(), rc) + "); it is kept");
      }
      for (const LoggedBatch& b : logged) last = std::max(last, b.sequence);
      nextSequence = last + 1;
    }
  }

  const bool ready = result.outcome == Outcome::Ready;
  if (!ready) {
    // What a file we cannot write still holds is read (never a damaged one), so a read-only folder
    // or a second copy of the game does not start the player from the beginning.
    db = std::make_unique<Database>();
    const bool readable = !movedAside && result.outcome == Outcome::Unusable &&
                          path_ != ":memory:" && db->OpenForReading(path_);
    Log::Error("[Store] cannot use save file " + path_ + " (" + result.reason + "); " +
               (readable ? "its progress is read, but " : "") +
               "new progress is kept in memory for this session only");
    if (!readable) db = std::make_unique<Database>();
  }

  // Every value into memory: reads never touch the file again.
  if (sqlite3_stmt* all = db->selectAll.get()) {
    StatementReset reset(all);
    while (sqlite3_step(all) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
      if (!key || !kind || std::strcmp(key, kAppliedKey) == 0) continue;
      std::string name(key, static_cast<size_t>(sqlite3_column_bytes(all, 0)));
      if (std::strcmp(kind, "int") == 0) {
        const sqlite3_int64 stored = sqlite3_column_int64(all, 2);
        if (sqlite3_column_type(all, 2) == SQLITE_INTEGER && stored >= INT_MIN && stored <= INT_MAX) {
          values_.emplace(std::move(name), static_cast<int>(stored));
        } else {
          Log::Warning("[Store] key " + Quoted(name) + " in " + path_ +
                       " does not hold a 32-bit integer; it reads as the default");
          values_.emplace(std::move(name), Unreadable{});
        }
      } else if (const unsigned char* text = sqlite3_column_text(all, 3)) {
        values_.emplace(std::move(name),
                        std::string(reinterpret_cast<const char*>(text),
                                    static_cast<size_t>(sqlite3_column_bytes(all, 3))));
      }
    }
  }

  if (ready) {
    db->persistent = true;
    writer_ = std::make_unique<Writer>(std::move(db), logFds, nextSequence);
    db_ = std::make_unique<Database>();
    db_->persistent = true;
  } else {
    for (int fd : logFds)
      if (fd >= 0) close(fd);
    db_ = std::make_unique<Database>();  // values_ holds what was read; nothing is written
  }
}

SqliteStore::~SqliteStore() {
  if (!writer_) return;
  const size_t pending = writer_->Pending();
  const bool saved = pending == 0 || writer_->Flush();
  const bool logged = !writer_->LogBroken();
  writer_.reset();  // commits what it can, syncs, and closes the file
  if (!saved)
    Log::Error("[Store] could not save " + std::to_string(pending) + " batch(es) to " + path_ +
               (logged ? "; they are kept in its pending log and saved at the next start"
                       : "; they are lost"));
}

bool SqliteStore::IsPersistent() const { return db_->persistent; }

bool SqliteStore::KeepsProgress() const {
  ReportStatus();
  return writer_ && writer_->Failure().empty() && !writer_->LogBroken();
}

bool SqliteStore::Flush() {
  if (!writer_) return false;
  const bool done = writer_->Flush();
  ReportStatus();
  return done;
}

size_t SqliteStore::PendingWrites() const { return writer_ ? writer_->Pending() : 0; }

void SqliteStore::ReportStatus() const {
  if (!writer_) return;
  const std::string failure = writer_->Failure();
  const bool logBroken = writer_->LogBroken();
  if ((!failure.empty() || logBroken) && !writer_->toldTrouble) {
    Log::Error("[Store] could not save to " + path_ + " (" +
               (failure.empty() ? "its pending log cannot be written" : failure) +
               "); progress is kept in memory and saved when the disk takes writes again");
    writer_->toldTrouble = true;
  } else if (failure.empty() && !logBroken && writer_->toldTrouble) {
    Log::Info("[Store] " + path_ + " takes writes again; progress is saved");
    writer_->toldTrouble = false;
  }
}

// -------------------------------------------------------------------------------------------------
// The store's operations

void SqliteStore::Submit(Change change) {
  if (batchDepth_ > 0) {
    batch_.push_back(std::move(change));
    return;
  }
  if (writer_) {
    std::vector<Change> changes;
    changes.push_back(std::move(change));
    writer_->Submit(std::move(changes));
    ReportStatus();
  }
}

void SqliteStore::BeginBatch() { ++batchDepth_; }

void SqliteStore::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  if (writer_ && !batch_.empty()) {
    writer_->Submit(std::move(batch_));
    ReportStatus();
  }
  batch_.clear();
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : defaultValue;
}

void SqliteStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  Submit({Change::Kind::SetInt, std::string(key), value, {}});
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string(defaultValue);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::string(value));
  else
    it->second = std::string(value);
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
