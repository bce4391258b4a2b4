// MemoryStore: a key-value store held in memory, for tests and for sessions without a save file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
 public:
  // A store the game uses in place of a save file it could not have says it keeps nothing.
  explicit MemoryStore(bool keepsProgress = true) : keepsProgress_(keepsProgress) {}

  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool KeepsProgress() const override { return keepsProgress_; }

 private:
  bool keepsProgress_;
  // std::less<> lets lookups take a string_view without building a string.
  std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace engine
