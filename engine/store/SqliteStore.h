// SqliteStore: the key-value store kept in an SQLite file. Reads come from memory; each write (or
// batch) is appended to a small log before the call returns and committed to the file by a
// background thread, so no write waits for SQLite or the disk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

class SqliteStore final : public KeyValueStore {
 public:
  // Opens the database at the path, creating it when missing, and loads every value into memory.
  // A damaged file (not a database, failing its full integrity check, or holding anything but
  // exactly our table) is moved aside to "<path>.damaged-<n>" and a fresh one started. A file that
  // cannot be written (missing folder, read-only file or folder, not a regular file, in use by
  // another copy of the game) is left alone: what it holds is still read when it can be, and new
  // values are kept in memory for this session (IsPersistent() is false). Either case logs one
  // error line; nothing throws.
  //
  // Durability: a write is in "<path>.pending" (the operating system's page cache) when the call
  // returns, so a killed process loses nothing that returned: the next open applies what the log
  // holds and the file does not. The background thread commits each batch to the database within
  // moments and syncs it to the disk about once a second, so a power cut may lose the writes of
  // about the last second, never the file's consistency or a batch's wholeness. A commit the disk
  // refuses (full, locked by another process) is tried again about once a second; reads still give
  // the written values; the first failure logs one error line and KeepsProgress() turns false
  // until the writes are in.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // "save.db" in the platform's preference folder for the organisation and app, which SDL creates
  // when missing; an empty string, with an error line, when SDL cannot give a folder.
  static std::string DefaultPath(std::string_view organisation, std::string_view app);

  const std::string& Path() const { return path_; }
  // False when the file could not be used and values last only as long as this object.
  bool IsPersistent() const;
  // True while every returned write is safe from a killed process and the file takes commits.
  bool KeepsProgress() const override;
  // Waits until the background thread has committed every returned write, or tried once more and
  // failed; true when nothing is left waiting. For tests, tools and shutdown, never for a frame.
  bool Flush();
  // Writes returned but not committed to the database yet.
  size_t PendingWrites() const;

  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void BeginBatch() override;
  void EndBatch() override;

  // One change as the log and the background thread carry it.
  struct Change {
    enum class Kind : uint8_t { SetInt = 1, SetText = 2, Delete = 3, DeleteAll = 4 };
    Kind kind;
    std::string key;
    int number = 0;
    std::string text;
  };
  struct LoggedBatch {
    uint64_t sequence;
    std::vector<Change> changes;
  };
  // Reads the log's bytes: the whole batches from the start that follow each other in sequence,
  // each checked by its checksum; the first torn, damaged or out-of-sequence record ends it.
  static std::vector<LoggedBatch> ReadLog(std::string_view bytes);
  static std::string EncodeBatch(const LoggedBatch& batch);

 private:
  class Database;  // the connection and its cached statements; keeps sqlite3.h out of this header
  class Writer;    // the background thread that commits and syncs
  struct Unreadable {};  // a stored value that is neither a 32-bit integer nor a text
  using Value = std::variant<int, std::string, Unreadable>;

  void Submit(Change change);
  // Logs what the background thread reports (the log is written from this thread only).
  void ReportStatus() const;

  std::string path_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<Writer> writer_;
  std::map<std::string, Value, std::less<>> values_;
  std::vector<Change> batch_;
  int batchDepth_ = 0;
};

}  // namespace engine
