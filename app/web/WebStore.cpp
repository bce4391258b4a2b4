// WebStore: the save's copies to IndexedDB and what the store tells the game when they fail.
#include "app/web/WebStore.h"

#include "app/web/WebPage.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

namespace app::web {

namespace {

// The SQLite store, with the browser's answer to the copies folded into KeepsProgress().
class WebStore final : public engine::KeyValueStore {
 public:
  explicit WebStore(const std::string& path) {
    OnSaveSynced([this](bool kept) { Synced(kept); });
    engine::StoreOptions options;
    // The file system lives in memory: a sync costs nothing, and there is no thread to run it on.
    options.syncOnCallingThread = true;
    options.afterCommit = [] { SyncSaveFolder(); };
    inner_ = engine::OpenStore(path, options);
  }
  ~WebStore() override {
    inner_.reset();  // closing commits what is left, and copies it
    OnSaveSynced(nullptr);
  }

  int GetInt(std::string_view key, int defaultValue) override { return inner_->GetInt(key, defaultValue); }
  void SetInt(std::string_view key, int value) override { inner_->SetInt(key, value); }
  std::string GetString(std::string_view key, std::string_view defaultValue) override {
    return inner_->GetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override { inner_->SetString(key, value); }
  bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
  void DeleteAll() override { inner_->DeleteAll(); }
  void BeginBatch() override { inner_->BeginBatch(); }
  void EndBatch() override { inner_->EndBatch(); }
  bool KeepsProgress() const override { return inner_->KeepsProgress() && !refused_; }
  bool Flush() override { return inner_->Flush() && !refused_; }

 private:
  void Synced(bool kept) {
    if (!kept && !refused_)
      engine::Log::Error(
          "[Store] the browser refused to keep the save (its storage may be full); progress is kept "
          "for this session only until it takes it again");
    else if (kept && refused_)
      engine::Log::Info("[Store] the browser keeps the save again");
    refused_ = !kept;
  }

  std::unique_ptr<engine::KeyValueStore> inner_;
  bool refused_ = false;
};

}  // namespace

std::unique_ptr<engine::KeyValueStore> OpenWebStore(const std::string& path, bool kept) {
  if (!kept || path.empty()) {
    engine::Log::Error(
        "[Store] this browser keeps no save for the page (a private window, or its storage is "
        "turned off or full); progress is kept for this session only");
    return std::make_unique<engine::MemoryStore>(false);
  }
  return std::make_unique<WebStore>(path);
}

}  // namespace app::web
