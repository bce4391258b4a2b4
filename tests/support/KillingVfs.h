// KillingVfs: an SQLite file layer over the default one that counts every write, sync and truncate
// of the process's SQLite files and kills the process (SIGKILL) right after the chosen one, as a
// power button or an out-of-memory killer would at the worst moment; it can also slow every sync
// down. Installed as the default in a forked child, or for one test and then uninstalled.
#pragma once

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace testsupport {

class KillingVfs {
 public:
  // Kills the process right after operation number `killAt` (from 1); 0 only counts.
  static void Install(long killAt) {
    State& s = Get();
    s.killAt = killAt;
    s.count = 0;
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.zName = "killing";
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.xOpen = Open;
    s.vfs.pNext = nullptr;
    sqlite3_vfs_register(&s.vfs, 1);
  }
  // How many writes, syncs and truncates were made so far.
  static long Count() { return Get().count.load(); }
  // Makes every sync wait this long first, as a slow or busy disk does.
  static void SetSyncDelay(std::chrono::milliseconds delay) { Get().syncDelay = delay; }
  // Puts the default file layer back (for a test in the process that runs every test).
  static void Uninstall() {
    State& s = Get();
    if (!s.real) return;
    sqlite3_vfs_register(s.real, 1);
    sqlite3_vfs_unregister(&s.vfs);
    s.real = nullptr;
    s.syncDelay = {};
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // lives right behind this struct
  };
  struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    sqlite3_io_methods methods{};
    std::atomic<long> count{0};
    long killAt = 0;
    std::chrono::milliseconds syncDelay{0};
  };
  static State& Get() {
    static State state;
    return state;
  }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static void Counted() {
    State& s = Get();
    if (++s.count == s.killAt) raise(SIGKILL);
  }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    State& s = Get();
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    std::memset(f->real, 0, static_cast<size_t>(s.real->szOsFile));
    const int rc = s.real->xOpen(s.real, name, f->real, flags, outFlags);
    if (!f->real->pMethods) {
      f->base.pMethods = nullptr;
      return rc;
    }
    s.methods = *f->real->pMethods;  // the same for every file of the unix layer
    s.methods.xClose = [](sqlite3_file* x) { return Real(x)->pMethods->xClose(Real(x)); };
    s.methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
      return Real(x)->pMethods->xRead(Real(x), b, n, o);
    };
    s.methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
      const int rc = Real(x)->pMethods->xWrite(Real(x), b, n, o);
      Counted();
      return rc;
    };
    s.methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
      const int rc = Real(x)->pMethods->xTruncate(Real(x), size);
      Counted();
      return rc;
    };
    s.methods.xSync = [](sqlite3_file* x, int flags) {
      if (Get().syncDelay.count() > 0) std::this_thread::sleep_for(Get().syncDelay);
      const int rc = Real(x)->pMethods->xSync(Real(x), flags);
      Counted();
      return rc;
    };
    s.methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
      return Real(x)->pMethods->xFileSize(Real(x), size);
    };
    s.methods.xLock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xLock(Real(x), l); };
    s.methods.xUnlock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xUnlock(Real(x), l); };
    s.methods.xCheckReservedLock = [](sqlite3_file* x, int* out) {
      return Real(x)->pMethods->xCheckReservedLock(Real(x), out);
    };
    s.methods.xFileControl = [](sqlite3_file* x, int op, void* arg) {
      return Real(x)->pMethods->xFileControl(Real(x), op, arg);
    };
    s.methods.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
    s.methods.xDeviceCharacteristics = [](sqlite3_file* x) {
      return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
    };
    s.methods.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** out) {
      return Real(x)->pMethods->xShmMap(Real(x), page, size, extend, out);
    };
    s.methods.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
      return Real(x)->pMethods->xShmLock(Real(x), offset, n, flags);
    };
    s.methods.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
    s.methods.xShmUnmap = [](sqlite3_file* x, int del) { return Real(x)->pMethods->xShmUnmap(Real(x), del); };
    // Memory-mapped reads would bypass the count of nothing (they only read); leave them to the file.
    s.methods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** out) {
      return Real(x)->pMethods->xFetch(Real(x), o, n, out);
    };
    s.methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
      return Real(x)->pMethods->xUnfetch(Real(x), o, p);
    };
    f->base.pMethods = &s.methods;
    return rc;
  }
};

}  // namespace testsupport
