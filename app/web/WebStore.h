// WebStore: the save of the browser build: the SQLite store on the file system's save folder,
// copied to IndexedDB after every committed batch and when the page is hidden.
#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace app::web {

// The store for the save file at `path` in the folder IndexedDB keeps. When the browser keeps
// nothing for the page (`kept` false: a private window, storage turned off), one error line says
// so and the progress is kept in memory for the session, which the game tells the player. A copy
// the browser refuses later (storage full) is one error line too, and the store says it keeps no
// progress until a copy is kept again.
std::unique_ptr<engine::KeyValueStore> OpenWebStore(const std::string& path, bool kept);

}  // namespace app::web
