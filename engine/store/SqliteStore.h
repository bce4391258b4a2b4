// SqliteStore: the key-value store kept in an SQLite file, each write its own durable transaction.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

class SqliteStore final : public KeyValueStore {
 public:
  // Opens the database at the path, creating it when missing. A damaged file (not a database,
  // failing its integrity check, or holding a foreign table under our name) is moved aside to
  // "<path>.damaged-<n>" and a fresh one started. A file that cannot be used at all (missing
  // folder, read-only, not a regular file) is left alone and values are kept in memory for this
  // session (IsPersistent() is false). Either case logs one error line; nothing throws.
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

  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  class Database;  // the connection and its cached statements; keeps sqlite3.h out of this header
  std::string path_;
  std::unique_ptr<Database> db_;
};

}  // namespace engine
