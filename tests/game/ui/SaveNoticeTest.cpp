// The strip that tells the player their progress is not being kept: shown while the store keeps
// nothing, gone once it saves again.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "game/ui/popups/SaveNotice.h"

namespace {

// A store whose disk can be switched off and on.
class FlakyStore final : public engine::KeyValueStore {
 public:
  int GetInt(std::string_view key, int d = 0) override { return inner.GetInt(key, d); }
  void SetInt(std::string_view key, int value) override { inner.SetInt(key, value); }
  std::string GetString(std::string_view key, std::string_view d = "") override {
    return inner.GetString(key, d);
  }
  void SetString(std::string_view key, std::string_view value) override { inner.SetString(key, value); }
  bool HasKey(std::string_view key) override { return inner.HasKey(key); }
  void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
  void DeleteAll() override { inner.DeleteAll(); }
  bool KeepsProgress() const override { return keeps; }

  engine::MemoryStore inner;
  bool keeps = true;
};

TEST(SaveNotice, ShowsWhileProgressIsNotKeptAndHidesWhenSavingWorksAgain) {
  engine::RuntimeOptions options;
  options.headless = true;
  engine::Runtime rt(options);
  FlakyStore store;
  SaveNotice& notice = SaveNotice::Create(rt, store);
  rt.StepFrames(2);
  EXPECT_FALSE(notice.Shown());
  store.keeps = false;
  rt.StepFrames(31);
  EXPECT_TRUE(notice.Shown());
  store.keeps = true;
  rt.StepFrames(31);
  EXPECT_FALSE(notice.Shown());
}

TEST(SaveNotice, ASessionOnlyStoreShowsItFromTheStart) {
  engine::RuntimeOptions options;
  options.headless = true;
  engine::Runtime rt(options);
  engine::MemoryStore sessionOnly(false);
  EXPECT_TRUE(SaveNotice::Create(rt, sessionOnly).Shown());
}

}  // namespace
