// BatchWatchStore: passes every call to another store and remembers, for each write, whether it was
// made inside a batch, and how many outermost batches were committed. A change that must reach the
// disk whole (a price and what it bought) shows up as writes that all sit in one batch.
#pragma once

#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace testsupport {

class BatchWatchStore final : public engine::KeyValueStore {
 public:
  explicit BatchWatchStore(engine::KeyValueStore& inner) : inner_(inner) {}

  int GetInt(std::string_view key, int d = 0) override { return inner_.GetInt(key, d); }
  void SetInt(std::string_view key, int value) override {
    Note(key);
    inner_.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view d = "") override {
    return inner_.GetString(key, d);
  }
  void SetString(std::string_view key, std::string_view value) override {
    Note(key);
    inner_.SetString(key, value);
  }
  bool HasKey(std::string_view key) override { return inner_.HasKey(key); }
  void DeleteKey(std::string_view key) override {
    Note(key);
    inner_.DeleteKey(key);
  }
  void DeleteAll() override { inner_.DeleteAll(); }
  bool KeepsProgress() const override { return inner_.KeepsProgress(); }
  void BeginBatch() override { ++depth_; }
  void EndBatch() override {
    if (--depth_ == 0) ++batches;
  }

  struct Write {
    std::string key;
    bool inBatch;
  };
  std::vector<Write> writes;
  int batches = 0;  // outermost batches ended

  // The keys written outside any batch.
  std::vector<std::string> Loose() const {
    std::vector<std::string> out;
    for (const Write& w : writes)
      if (!w.inBatch) out.push_back(w.key);
    return out;
  }
  void Clear() {
    writes.clear();
    batches = 0;
  }

 private:
  void Note(std::string_view key) { writes.push_back({std::string(key), depth_ > 0}); }
  engine::KeyValueStore& inner_;
  int depth_ = 0;
};

}  // namespace testsupport
