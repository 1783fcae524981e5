/*
 * Wraps SQLite's default VFS so that a test can make writes and opens fail while the code under
 * test goes on unchanged. install() copies the real VFS, replaces its open function and registers
 * the copy as the default. openFile() then hands SQLite a file whose method table forwards to the
 * real file, kept in the same allocation. The fault chosen with set() is read at writes and opens,
 * so it also reaches files that are already open.
 */
#include "sqlite_fault_vfs.h"

#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <atomic>

namespace {

std::atomic<SqliteFaultVfs::Fault> currentFault{SqliteFaultVfs::Fault::None};
sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs faultVfs;

// The real file lives right after this header, in the space SQLite allocates for the file.
struct FaultFile {
    // Must stay first: SQLite passes a sqlite3_file pointer, and realOf() casts it back to the
    // whole FaultFile.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *realOf(sqlite3_file *file) {
    return reinterpret_cast<FaultFile *>(file)->real;
}

int closeFile(sqlite3_file *file) {
    return realOf(file)->pMethods->xClose(realOf(file));
}

int readFile(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset) {
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int writeFile(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset) {
    // Truncating, syncing and locking still reach the real file under a fault, so locks are taken
    // and released as usual.
    switch (currentFault.load()) {
    case SqliteFaultVfs::Fault::DiskFull:
        return SQLITE_FULL;
    case SqliteFaultVfs::Fault::ReadOnly:
        return SQLITE_READONLY;
    case SqliteFaultVfs::Fault::None:
        break;
    }
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}

int truncateFile(sqlite3_file *file, sqlite3_int64 size) {
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int syncFile(sqlite3_file *file, int flags) {
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size) {
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int lockFile(sqlite3_file *file, int level) {
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

int unlockFile(sqlite3_file *file, int level) {
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int checkReservedLock(sqlite3_file *file, int *result) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), result);
}

int fileControl(sqlite3_file *file, int operation, void *argument) {
    return realOf(file)->pMethods->xFileControl(realOf(file), operation, argument);
}

int sectorSize(sqlite3_file *file) {
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int deviceCharacteristics(sqlite3_file *file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

int shmMap(sqlite3_file *file, int page, int pageSize, int extend, void volatile **memory) {
    return realOf(file)->pMethods->xShmMap(realOf(file), page, pageSize, extend, memory);
}

int shmLock(sqlite3_file *file, int offset, int count, int flags) {
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}

void shmBarrier(sqlite3_file *file) {
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int shmUnmap(sqlite3_file *file, int deleteFlag) {
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

int fetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pointer) {
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, pointer);
}

int unfetch(sqlite3_file *file, sqlite3_int64 offset, void *pointer) {
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, pointer);
}

const sqlite3_io_methods faultMethods{
    3,
    closeFile,
    readFile,
    writeFile,
    truncateFile,
    syncFile,
    fileSize,
    lockFile,
    unlockFile,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

// Read-only: a file that exists opens read-only, one that does not cannot be made (its folder
// does not allow writing).
int openFile(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags) {
    auto *faulty = reinterpret_cast<FaultFile *>(file);
    // The real file starts one FaultFile past the header; install() sizes the allocation for both.
    faulty->real = reinterpret_cast<sqlite3_file *>(faulty + 1);
    // Both method tables are cleared first, so that the early return below leaves SQLite nothing
    // to close: it calls xClose on a file whose pMethods is set, even after a failed open.
    faulty->real->pMethods = nullptr;
    file->pMethods = nullptr;
    if (currentFault.load() == SqliteFaultVfs::Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        if (name && !QFileInfo::exists(QString::fromUtf8(name)))
            return SQLITE_CANTOPEN;
        // Creating goes with read-write access in SQLite, so that flag is cleared too. The real
        // VFS reports what it opened through outFlags, from which SQLite learns that the file is
        // read-only.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int result = realVfs->xOpen(realVfs, name, faulty->real, flags, outFlags);
    // If the real file has methods it needs closing, whatever the result, and closeFile() passes
    // that on.
    if (faulty->real->pMethods)
        file->pMethods = &faultMethods;
    return result;
}

} // namespace

void SqliteFaultVfs::install() {
    // A second run would find the wrapper as the default and make it open files through itself.
    if (realVfs)
        return;
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    // Deleting, existence checks and the rest of the VFS stay the real functions.
    faultVfs = *realVfs;
    faultVfs.zName = "zelk-fault";
    faultVfs.szOsFile = int(sizeof(FaultFile)) + realVfs->szOsFile;
    faultVfs.xOpen = openFile;
    faultVfs.pNext = nullptr;
    sqlite3_vfs_register(&faultVfs, 1);
}

void SqliteFaultVfs::set(Fault fault) {
    currentFault = fault;
}
