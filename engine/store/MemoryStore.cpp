// MemoryStore: an ordered map from key to an integer or a text.
#include "engine/store/MemoryStore.h"

namespace engine {

// Each key maps to a variant, so it holds one kind of value at a time, and a read of the other
// kind falls back to the default just as a missing key does. Reads go through find and so never
// create an entry.
int MemoryStore::GetInt(std::string_view key, int defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

void MemoryStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // A std::string key is built only for a new entry; an existing one is overwritten, and a text
  // stored there becomes an integer.
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::string(value));
  else
    it->second = std::string(value);
}

bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryStore::DeleteAll() { values_.clear(); }

}  // namespace engine
