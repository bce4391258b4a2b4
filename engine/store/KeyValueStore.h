// KeyValueStore: the device store of lasting player state: 32-bit integers and texts by key.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Every write is visible to the next read at once, also when the disk refuses it (the store then
// keeps the value in memory and tries again later); a persistent implementation also has it where
// a killed process cannot lose it before the call returns. A key holds either an integer or a
// text: reading it as the other kind, or reading a key that was never written, returns the given
// default. Stores are used from one thread.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // True when the key holds a value of either kind.
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Writes made between BeginBatch() and the matching EndBatch() reach the disk together or not at
  // all; they are visible to reads at once, as always. Batches nest: only the outermost commits.
  // Use StoreBatch rather than calling these directly.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

  // False when what is written will not outlast this session: no save file could be used, or the
  // disk refuses the writes. The game tells the player so.
  virtual bool KeepsProgress() const { return true; }

  // Puts what was written where it lasts now, as far as the store can (a persistent store syncs
  // its file and calls its after-commit hook); true when nothing written is left unsaved. For the
  // moment the application is hidden or closed, never once a frame.
  virtual bool Flush() { return true; }
  // Tries the writes the disk refused once more, now: one attempt at a commit, no sync. Whoever
  // shows that progress is not kept calls it now and then, so the progress is saved as soon as the
  // disk takes writes again, also when nothing new is written.
  virtual void Retry() {}

 protected:
  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = default;
  KeyValueStore& operator=(const KeyValueStore&) = default;
};

// One batch of writes for the lifetime of the object.
class StoreBatch {
 public:
  explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
  ~StoreBatch() { store_.EndBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  KeyValueStore& store_;
};

// How a file-backed store keeps its file.
struct StoreOptions {
  // Where the checkpoint that syncs committed writes to the disk runs. False: a background thread,
  // about once a second, so no frame waits for the disk (a desktop). True: on the calling thread
  // right after each committed batch, for platforms without threads whose file system only lives
  // in memory, where a sync costs next to nothing (a browser).
  bool syncOnCallingThread = false;
  // Called on the calling thread after each batch is committed (and synced when
  // syncOnCallingThread), and at every Flush(): where the file itself lives in memory, this is the
  // moment to copy it to lasting storage (a browser's IndexedDB). Never called for a refused batch.
  std::function<void()> afterCommit;
};

// The store for a file path: a SqliteStore on that file, or a MemoryStore for ":memory:". An empty
// path (no preference folder could be found) logs an error and gives a session-only MemoryStore,
// so the game still runs without keeping its progress.
std::unique_ptr<KeyValueStore> OpenStore(const std::string& path, StoreOptions options = {});

}  // namespace engine
