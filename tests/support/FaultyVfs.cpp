/*
 * Wraps SQLite's default VFS so that chosen operations fail on demand while the rest are forwarded
 * unchanged. Reset copies the default VFS, swaps in the functions below and registers the copy
 * under its own name; it has to run before a database is opened by that name. Open then pairs each
 * SQLite file handle with a real one from the default VFS, and the file methods forward to that
 * real handle. The fault switches live in one shared object that Open and Write consult on each
 * call.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>

namespace burltest {
namespace {

// Filled in by the first Reset and then kept for the life of the process. Faults() dereferences it
// unchecked, which holds because Reset is also the only place that registers the VFS.
FaultyVfs* g_faults = nullptr;
FaultyVfs& Faults() { return *g_faults; }

sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;

// SQLite allocates this struct itself, from szOsFile, and passes it around as a sqlite3_file
// pointer. The cast in Real() works only while base sits at offset zero.
struct File {
    sqlite3_file base;  // must come first
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) {
    // The real handle is closed before its memory is freed, since xClose still reads it. Only real
    // is freed here, because the File around it belongs to SQLite.
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    sqlite3_free(Real(f));
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return Real(f)->pMethods->xRead(Real(f), buf, n, off); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // The switch is loaded once, so the code tested is the code returned. A refused write returns
    // before the counter, so writes counts only calls passed on to the default VFS.
    if (int code = Faults().writeError.load()) return code;
    Faults().writes.fetch_add(1);
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    *out = nullptr;  // no memory mapping: every read goes through Read
    (void)f, (void)off, (void)n;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    (void)f, (void)off, (void)p;
    return SQLITE_OK;
}

// Entries are positional and must follow the field order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory methods and Fetch/Unfetch are present.
const sqlite3_io_methods g_methods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(out);
    // SQLite calls xClose after a failed open if pMethods is set. Clearing it first means that
    // none of the error returns below leads to Close with an unusable real handle.
    file->base.pMethods = nullptr;
    const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (main && Faults().mainOpenError.load()) return Faults().mainOpenError.load();
    struct stat st{};
    // Only a create request for a path that stat cannot find is refused, so existing files still
    // open. Temporary files may come with a null name and skip this check.
    if (name && Faults().noNewFiles.load() && (flags & SQLITE_OPEN_CREATE) && ::stat(name, &st) != 0)
        return SQLITE_CANTOPEN;
    // Only the access bits change; the file type bits stay. For example, 0x106 (main database,
    // read-write, create) becomes 0x101 (main database, read-only).
    if (main && Faults().mainReadOnly.load())
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    // The default VFS needs its own handle size, which differs from the szOsFile registered for
    // this VFS.
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    std::memset(file->real, 0, static_cast<size_t>(g_base->szOsFile));
    int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(file->real);
        return rc;
    }
    // Set last: from here on SQLite will call Close, which takes over freeing real.
    file->base.pMethods = &g_methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_base->xFullPathname(g_base, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { g_base->xDlError(g_base, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }

}  // namespace

FaultyVfs& FaultyVfs::Reset() {
    // The initializer of a function-local static runs once, so later calls skip straight to
    // clearing the switches.
    static FaultyVfs* instance = [] {
        g_base = sqlite3_vfs_find(nullptr);
        g_vfs = *g_base;
        // Version 2 covers xCurrentTimeInt64 but leaves out the system-call methods of version 3,
        // whose pointers were copied along from the default VFS.
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = static_cast<int>(sizeof(File));
        g_vfs.pNext = nullptr;
        g_vfs.zName = kName;
        g_vfs.pAppData = nullptr;
        g_vfs.xOpen = Open;
        g_vfs.xDelete = Delete;
        g_vfs.xAccess = Access;
        g_vfs.xFullPathname = FullPathname;
        g_vfs.xDlOpen = DlOpen;
        g_vfs.xDlError = DlError;
        g_vfs.xDlSym = DlSym;
        g_vfs.xDlClose = DlClose;
        g_vfs.xRandomness = Randomness;
        g_vfs.xSleep = Sleep;
        g_vfs.xCurrentTime = CurrentTime;
        g_vfs.xGetLastError = GetLastError;
        g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        // The zero keeps the existing default, so connections that do not ask for this VFS by name
        // are unaffected.
        sqlite3_vfs_register(&g_vfs, 0);
        g_faults = new FaultyVfs();
        return g_faults;
    }();
    instance->mainOpenError = 0;
    instance->mainReadOnly = false;
    instance->noNewFiles = false;
    instance->writeError = 0;
    instance->writes = 0;
    return *instance;
}

}  // namespace burltest
