// A full disk for the saved store's tests, made with SQLite's own means: a VFS over the default one
// that refuses what a full disk refuses, registered as the default while it lives. Header only, for
// tests/engine/platform; one at a time.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

namespace prefstest {

// Stands between SQLite and its default VFS and makes chosen calls fail as on a full disk. The
// constructor copies the default VFS, swaps in its own xOpen and registers the copy as the
// default; a file opened through it carries a method table that forwards to the real file, with
// write and shmMap looking at the faults first. The callbacks are plain static functions, so they
// find the faults through current_. Create the object before opening a database and close the
// database before destroying it, since open files go on calling into it.
class FullDiskVfs {
public:
    struct Faults {
        bool noNewFiles = false;      // a file that does not exist cannot be created
        bool noWrites = false;        // every write to a file fails as the disk is full
        bool noSharedMemory = false;  // SQLite's shared-memory file cannot grow to its first region
    };

    explicit FullDiskVfs(Faults faults) {
        // Checked before anything is changed: a constructor that throws runs no destructor, so the
        // first object stays registered and current_ still points to it.
        if (current_) throw std::logic_error("one FullDiskVfs at a time");
        base_ = sqlite3_vfs_find(nullptr);
        if (!base_) throw std::runtime_error("SQLite has no default VFS");
        faults_ = faults;
        // The copy keeps the default's other entries, so deleting, path handling and the like run
        // the default's own code.
        vfs_ = *base_;
        vfs_.zName = "tarvolt-full-disk";
        // SQLite allocates this many bytes per open file. They hold our File and, right behind it,
        // the default VFS's file: with a File of 16 bytes and a real one of 120, SQLite allocates
        // 136.
        vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &open;
        current_ = this;
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the VFS");
    }
    ~FullDiskVfs() {
        // Registering a VFS that is already known just makes it the default again; done first, so
        // that ours is no longer the default when it is removed.
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&vfs_);
        current_ = nullptr;
    }
    // SQLite keeps the address of vfs_ and current_ that of the object, so neither may move.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

private:
    struct File {
        // Must stay the first member, as the sqlite3_file pointer SQLite passes is cast straight
        // to File.
        sqlite3_file base;   // what SQLite sees; its methods are ours
        sqlite3_file* real;  // the default VFS's file, in the same allocation right after this
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        // SQLite calls xClose after a failed open if pMethods is set; null tells it there is
        // nothing to close when the open is refused below.
        f->base.pMethods = nullptr;
        // A file that exists still opens with the create flag, so an old database can be opened
        // while a new journal beside it is refused. Temporary files come with a null name and
        // pass.
        if (current_->faults_.noNewFiles && (flags & SQLITE_OPEN_CREATE) && name && ::access(name, F_OK) != 0)
            return SQLITE_CANTOPEN;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = current_->base_->xOpen(current_->base_, name, f->real, flags, outFlags);
        // Depends on the real file's methods and not on rc: if a failed open left them set, SQLite
        // must still reach the real xClose through ours.
        if (f->real->pMethods) f->base.pMethods = &kMethods;
        return rc;
    }

    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); }
    static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (current_->faults_.noWrites) return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), p, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
    static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int checkReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
    static int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        // SQLite sets extend when a missing region is to be created; a call without it goes
        // through to the real file.
        if (current_->faults_.noSharedMemory && extend) return SQLITE_IOERR_SHMSIZE;
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
    static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); }
    static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

    // The entries go by position, and several share a signature, such as lock and unlock, so a
    // swap would compile. Version 3 tells SQLite that the shared-memory and fetch entries are
    // present.
    static constexpr sqlite3_io_methods kMethods = {3,          &close,      &read,      &write,    &truncate,    &sync,
                                                    &fileSize,  &lock,       &unlock,    &checkReserved, &fileControl,
                                                    &sectorSize, &device,    &shmMap,    &shmLock,  &shmBarrier,  &shmUnmap,
                                                    &fetch,     &unfetch};

    static inline FullDiskVfs* current_ = nullptr;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    Faults faults_;
};

}  // namespace prefstest
