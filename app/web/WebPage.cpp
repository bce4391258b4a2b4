// WebPage: the JavaScript side of the page services, and the calls back from it.
#include "app/web/WebPage.h"

#include <emscripten.h>

#include <map>
#include <utility>

namespace app::web {

namespace {

std::function<void(bool)> gLoaded;
std::function<void(bool)> gSynced;
std::function<void(bool)> gVisibility;
// Requests still waiting for an answer, keyed by the id handed to the script. tiptoe_fetch_done
// takes each entry out, so a callback runs at most once.
std::map<int, std::function<void(int, std::string)>> gFetches;
int gNextFetch = 1;
int gSyncs = 0;

}  // namespace

}  // namespace app::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void tiptoe_save_loaded(int kept) {
  // Moved into a local first, so the callback can set gLoaded again while it runs.
  auto loaded = std::move(app::web::gLoaded);
  if (loaded) loaded(kept != 0);
}

EMSCRIPTEN_KEEPALIVE void tiptoe_save_synced(int ok) {
  // Only copies that succeeded count, and the count stops at 1000000000 so it can't overflow.
  if (ok && app::web::gSyncs < 1000000000) ++app::web::gSyncs;
  if (app::web::gSynced) app::web::gSynced(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void tiptoe_page_visible(int visible) {
  if (app::web::gVisibility) app::web::gVisibility(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void tiptoe_fetch_done(int id, int status, const char* text, int length) {
  auto it = app::web::gFetches.find(id);
  if (it == app::web::gFetches.end()) return;
  auto done = std::move(it->second);
  // The entry goes before the call because the callback may itself start a fetch, which changes
  // the map.
  app::web::gFetches.erase(it);
  // The script frees its buffer as soon as this returns, so the callback gets a string of its own.
  done(status, text ? std::string(text, static_cast<size_t>(length)) : std::string());
}

}  // extern "C"

// clang-format off
EM_JS(void, tiptoe_js_load_save, (const char* folder), {
  var path = UTF8ToString(folder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    try { FS.mkdirTree(path); } catch (ignored) {}
    // Deferred, so that the callback never runs inside LoadSaveFolder, just as on the path that
    // succeeds.
    setTimeout(function() { _tiptoe_save_loaded(0); }, 0);
    return;
  }
  FS.syncfs(true, function(err) { _tiptoe_save_loaded(err ? 0 : 1); });
});

// At most one copy runs at a time. Three calls during a copy only set `again`, which gives one
// further copy holding all their changes.
EM_JS(void, tiptoe_js_sync_save, (), {
  var s = Module.tiptoeSave || (Module.tiptoeSave = {busy: false, again: false, done: 0});
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  var run = function() {
    FS.syncfs(false, function(err) {
      if (!err) s.done++;
      // Reported while `busy` is still set: a sync asked for by the callback sets `again`, which
      // the next line picks up.
      _tiptoe_save_synced(err ? 0 : 1);
      if (s.again) { s.again = false; run(); } else { s.busy = false; }
    });
  };
  run();
});

// A page restored from the browser's back/forward cache fires pageshow with `persisted` true; an
// ordinary load has it false and is ignored.
EM_JS(void, tiptoe_js_watch_visibility, (), {
  document.addEventListener('visibilitychange', function() {
    _tiptoe_page_visible(document.visibilityState === 'visible' ? 1 : 0);
  });
  window.addEventListener('pagehide', function() { _tiptoe_page_visible(0); });
  window.addEventListener('pageshow', function(e) { if (e.persisted) _tiptoe_page_visible(1); });
});

EM_JS(void, tiptoe_js_fetch_text, (int id, const char* address), {
  var done = function(status, text) {
    // The extra byte is for the terminator and is left out of the length passed on: "é" takes 2
    // bytes, so 3 are allocated and 2 reported.
    var bytes = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(bytes);
    stringToUTF8(text, buffer, bytes);
    _tiptoe_fetch_done(id, status, buffer, bytes - 1);
    _free(buffer);
  };
  fetch(UTF8ToString(address), {cache: 'no-cache'}).then(function(response) {
    // Any status outside 200 to 299 is passed on with no body; those inside all arrive as 200.
    if (!response.ok) { done(response.status, ""); return; }
    return response.text().then(function(text) { done(200, text); });
  }).catch(function(e) { done(0, String(e && e.message || e)); });
});

EM_JS(void, tiptoe_js_analytics_line, (const char* line), {
  var text = UTF8ToString(line);
  if (Module.onAnalyticsLine) Module.onAnalyticsLine(text); else console.log('analytics: ' + text);
});

EM_JS(void, tiptoe_js_run_ended, (int status), {
  Module.tiptoeExitStatus = status;
  if (Module.onRunEnded) Module.onRunEnded(status);
});
// clang-format on

namespace app::web {

void LoadSaveFolder(const std::string& folder, std::function<void(bool kept)> loaded) {
  gLoaded = std::move(loaded);
  tiptoe_js_load_save(folder.c_str());
}

void SyncSaveFolder() { tiptoe_js_sync_save(); }
void OnSaveSynced(std::function<void(bool kept)> ended) { gSynced = std::move(ended); }
int SaveSyncsDone() { return gSyncs; }

void WatchVisibility(std::function<void(bool visible)> changed) {
  const bool first = !gVisibility;
  gVisibility = std::move(changed);
  // The page's listeners are added only when no callback was set before; otherwise the new
  // callback just replaces the old one.
  if (first) tiptoe_js_watch_visibility();
}

void FetchText(const std::string& address, std::function<void(int status, std::string text)> done) {
  if (gNextFetch == 1000000000) gNextFetch = 1;
  const int id = gNextFetch++;
  // Stored before the request starts, so the answer finds its callback.
  gFetches[id] = std::move(done);
  tiptoe_js_fetch_text(id, address.c_str());
}

void AnalyticsLine(const std::string& line) { tiptoe_js_analytics_line(line.c_str()); }
void RunEnded(int status) { tiptoe_js_run_ended(status); }
double NowMs() { return emscripten_get_now(); }

}  // namespace app::web
