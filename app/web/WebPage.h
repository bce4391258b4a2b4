// WebPage: what the game asks of the page around it in the browser build: the save folder kept in
// IndexedDB, the page's visibility, a fetch of a file beside the page, and lines for the page's
// own handlers (analytics). The page's script (web/index.html) sets up the rest.
#pragma once

#include <functional>
#include <string>

namespace app::web {

// Mounts IndexedDB's file system at `folder` and reads what the browser kept there; then calls
// `loaded` once (later, from the browser's event loop) with true when the folder is kept in
// IndexedDB, false when the browser keeps nothing for the page (a private window, storage turned
// off or full): the folder then lives in memory only.
void LoadSaveFolder(const std::string& folder, std::function<void(bool kept)> loaded);

// Copies the save folder to IndexedDB. Calls made while a copy runs are folded into one more copy
// after it. `ended` hears (on the main thread) whether each copy was kept or the browser refused it
// (storage full).
void SyncSaveFolder();
void OnSaveSynced(std::function<void(bool kept)> ended);
// Copies finished so far (for tests: a reload after one keeps what came before it).
int SaveSyncsDone();

// Calls `changed(visible)` when the page is hidden (another tab, the app switcher, the page
// closing: visibilitychange and pagehide) and when it shows again.
void WatchVisibility(std::function<void(bool visible)> changed);

// Asks for the file at `address` (relative to the page) and calls `done` once on the main thread:
// status 200 with the body, 404 when it is not there, another status for a server's error, or 0
// with the reason when the request could not be made.
void FetchText(const std::string& address, std::function<void(int status, std::string text)> done);

// Hands one analytics line to the page (which logs it and sends it to its endpoint if it has one).
void AnalyticsLine(const std::string& line);

// Tells the page that the run has ended with this status (tests wait for it).
void RunEnded(int status);

// Milliseconds of a monotonic clock.
double NowMs();

}  // namespace app::web
