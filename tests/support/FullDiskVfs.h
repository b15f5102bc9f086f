#pragma once
// A disk that fills up, for SQLite: while a FullDisk is alive, every database opened through the
// default VFS writes to the real files until `room` more bytes have been written, then each write
// fails as a full disk does (SQLITE_FULL). Files are created, read and deleted as usual.
#include <sqlite3.h>

namespace ds::test {

class FullDisk {
public:
    explicit FullDisk(long long room) {
        room_ = room;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "doorsight-full-disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() { sqlite3_vfs_unregister(&vfs_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    // our file, followed in the same block by the real VFS's own
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = of(file);
        f->base.pMethods = nullptr;
        const int rc = real_->xOpen(real_, name, f->real(), flags, outFlags);
        if (rc == SQLITE_OK) f->base.pMethods = &methods;
        return rc;
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (room_ < amount) return SQLITE_FULL;
        room_ -= amount;
        return of(f)->real()->pMethods->xWrite(of(f)->real(), data, amount, offset);
    }
    static int close(sqlite3_file* f) { return of(f)->real()->pMethods->xClose(of(f)->real()); }
    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return of(f)->real()->pMethods->xRead(of(f)->real(), data, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), size); }
    static int sync(sqlite3_file* f, int flags) { return of(f)->real()->pMethods->xSync(of(f)->real(), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), size); }
    static int lock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xLock(of(f)->real(), level); }
    static int unlock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), level); }
    static int reserved(sqlite3_file* f, int* out) { return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out); }
    static int control(sqlite3_file* f, int op, void* arg) { return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg); }
    static int sectorSize(sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
    static int device(sqlite3_file* f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); }

    // version 1: no shared memory, so no WAL; the store keeps a rollback journal
    static inline const sqlite3_io_methods methods = {1,        close,   read,       write,   truncate, sync,
                                                      fileSize, lock,    unlock,     reserved, control, sectorSize,
                                                      device,   nullptr, nullptr,    nullptr, nullptr,  nullptr,
                                                      nullptr};
    static inline sqlite3_vfs* real_ = nullptr;
    static inline long long room_ = 0;
    sqlite3_vfs vfs_{};
};

} // namespace ds::test
