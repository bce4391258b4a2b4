// SqliteStore: the key-value store kept in an SQLite file. Reads come from memory; each write (or
// batch) is one WAL commit on the calling thread, so it is in the operating system's hands before
// the call returns, without a thread or a log of our own.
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
  //
  // A file that is not a database, fails its full integrity check or holds a table that does not
  // behave as ours (judged by its columns and constraints) is moved aside to "<path>.damaged-<n>",
  // its journals with it, and a fresh one started. A hot journal left by a killed process is rolled
  // back, as SQLite does on any read-write open. A path that cannot be written (missing folder,
  // read-only file or folder, in use by another copy of the game, made by a newer version of the
  // game) is left alone: what it holds is still read when it can be, and new values are kept in
  // memory for this session (IsPersistent() is false). A FIFO, device or folder where the file or
  // one of its journals should be is refused at once. Each case logs one error line; nothing
  // throws.
  //
  // Durability: a write is committed to the write-ahead log (the page cache) before the call
  // returns, so a killed process loses nothing that returned. The log is synced to the disk by a
  // checkpoint about once a second (StoreOptions::syncOnCallingThread says on which thread), so a
  // power cut may lose the writes of about the last second, never the file's consistency or a
  // batch's wholeness. A commit the disk refuses (full, locked by another process) is kept in
  // memory and tried again with the next write (at most once a second) and at Flush(); reads give
  // the written values; the first failure logs one error line and KeepsProgress() turns false
  // until the writes are in.
  //
  // Batches a killed older build left in its own log beside the file ("<path>.pending",
  // "<path>.pending-2") are applied once at the open, then the logs are removed; a damaged or
  // oversized one is moved aside with one line naming what was lost.
  explicit SqliteStore(std::string path, StoreOptions options = {});
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // "save.db" in the platform's preference folder for the organisation and app, which SDL creates
  // when missing; an empty string, with an error line, when SDL cannot give a folder.
  static std::string DefaultPath(std::string_view organisation, std::string_view app);

  // The version of the save's layout this build writes (PRAGMA user_version). A save of a higher
  // version is read but not written.
  static constexpr int kSchemaVersion = 1;

  const std::string& Path() const { return path_; }
  // False when the file could not be used and values last only as long as this object.
  bool IsPersistent() const { return persistent_; }
  bool KeepsProgress() const override;
  // Tries the refused writes again, syncs what is committed to the disk and calls the after-commit
  // hook; true when nothing is left unsaved. For page hide, shutdown, tests and tools: a sync waits
  // for the disk, so never once a frame.
  bool Flush() override;
  void Retry() override;
  // Batches written but refused by the disk so far.
  size_t PendingWrites() const { return unsaved_.size(); }

  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void BeginBatch() override;
  void EndBatch() override;

  // One change of a batch.
  struct Change {
    enum class Kind : uint8_t { SetInt = 1, SetText = 2, Delete = 3, DeleteAll = 4 };
    Kind kind;
    std::string key;
    int number = 0;
    std::string text;
  };

 private:
  class Database;        // the connection and its cached statements; keeps sqlite3.h out of here
  class Checkpointer;    // the background sync of the desktop
  struct Unreadable {};  // a stored value that is neither a 32-bit integer nor a text
  using Value = std::variant<int, std::string, Unreadable>;

  void Submit(Change change);
  // Commits the refused batches and then this one (when given) in one transaction.
  void Commit(std::vector<Change>* batch);
  void ApplyToMemory(const std::vector<Change>& changes);
  void LoadValues();
  void ReplayOldLogs(bool writable);
  // One warning per key whose stored value reads as the default because of its kind or range.
  void TellDefaulted(std::string_view key, const char* why);
  void Rewritten(std::string_view key);
  void AfterCommit();

  std::string path_;
  StoreOptions options_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::map<std::string, Value, std::less<>> values_;
  std::vector<Change> batch_;
  int batchDepth_ = 0;
  bool persistent_ = false;
  int lockFd_ = -1;  // holds the file against a second copy of the game
  // Batches the disk refused, oldest first, committed together at the next attempt.
  std::vector<std::vector<Change>> unsaved_;
  std::string failure_;  // why the last attempt failed; empty while commits succeed
  bool toldTrouble_ = false;
  long long lastAttemptMs_ = 0;
  uint64_t appliedSequence_ = 0;  // the last batch of an older build's log that the file holds
  // The keys whose value came from the file, each with whether its reading as a default was told.
  std::map<std::string, bool, std::less<>> toldDefault_;
};

}  // namespace engine
