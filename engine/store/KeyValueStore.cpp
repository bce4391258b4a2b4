// KeyValueStore: chooses the store implementation for a path.
#include "engine/store/KeyValueStore.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {

// Picks the store by path alone and never returns null; the memory branches drop `options`, so
// their afterCommit hook never runs.
std::unique_ptr<KeyValueStore> OpenStore(const std::string& path, StoreOptions options) {
  if (path == ":memory:") return std::make_unique<MemoryStore>();
  if (path.empty()) {
    Log::Error("[Store] no save file path; progress is kept in memory for this session only");
    // Passing false makes KeepsProgress() return false, whereas the ":memory:" store above keeps
    // the default and reports true.
    return std::make_unique<MemoryStore>(false);
  }
  return std::make_unique<SqliteStore>(path, std::move(options));
}

}  // namespace engine
