#pragma once

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace gb::test {

/// While it lives, every SQLite file this process opens sits on a disk that misbehaves on purpose: a disk
/// of `capacity` bytes in all (the files of one directory counted together, as a small file system counts
/// them) and, when `readOnly` is set, files that open for reading only, as a write-protected file does.
/// It wraps the default file layer and is made the default, so the code under test is unchanged. Settings
/// may change at any time: a test frees the disk by raising the capacity.
class FaultyDisk {
public:
    /// No limit.
    static constexpr sqlite3_int64 kUnlimited = -1;

    explicit FaultyDisk(sqlite3_int64 capacity = kUnlimited, bool readOnly = false) {
        state().capacity = capacity;
        state().readOnly = readOnly;
        sqlite3_initialize();
        state().real = sqlite3_vfs_find(nullptr);
        vfs_ = *state().real;
        vfs_.zName = "faulty-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + state().real->szOsFile;
        vfs_.xOpen = &FaultyDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(state().real, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void setCapacity(sqlite3_int64 bytes) { state().capacity = bytes; }
    void setReadOnly(bool readOnly) { state().readOnly = readOnly; }
    /// Writes refused for want of room so far.
    int refusedWrites() const { return state().refused; }

private:
    struct State {
        sqlite3_vfs* real = nullptr;
        sqlite3_int64 capacity = kUnlimited;
        bool readOnly = false;
        int refused = 0;
    };
    static State& state() {
        static State s;
        return s;
    }

    // Our file, with the real file's own object right behind it.
    struct File {
        sqlite3_file base;
        const sqlite3_io_methods* realMethods;
        sqlite3_io_methods methods;
        std::filesystem::path path;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static sqlite3_int64 used(const std::filesystem::path& dir) {
        sqlite3_int64 total = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file(ec)) total += static_cast<sqlite3_int64>(entry.file_size(ec));
        return total;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = self(file);
        std::memset(static_cast<void*>(f), 0, sizeof(File));
        if (state().readOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int local = 0;
        const int rc = state().real->xOpen(state().real, name, f->real(), flags, &local);
        if (outFlags) *outFlags = local;
        if (rc != SQLITE_OK || !f->real()->pMethods) return rc;
        new (&f->path) std::filesystem::path(name ? name : "");
        f->realMethods = f->real()->pMethods;
        f->methods = *f->realMethods;
        f->methods.xClose = &FaultyDisk::close;
        f->methods.xWrite = &FaultyDisk::write;
        f->methods.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 o) {
            return self(p)->realMethods->xRead(self(p)->real(), b, n, o);
        };
        f->methods.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) {
            return self(p)->realMethods->xTruncate(self(p)->real(), size);
        };
        f->methods.xSync = [](sqlite3_file* p, int flags) {
            return self(p)->realMethods->xSync(self(p)->real(), flags);
        };
        f->methods.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
            return self(p)->realMethods->xFileSize(self(p)->real(), size);
        };
        f->methods.xLock = [](sqlite3_file* p, int l) {
            return self(p)->realMethods->xLock(self(p)->real(), l);
        };
        f->methods.xUnlock = [](sqlite3_file* p, int l) {
            return self(p)->realMethods->xUnlock(self(p)->real(), l);
        };
        f->methods.xCheckReservedLock = [](sqlite3_file* p, int* out) {
            return self(p)->realMethods->xCheckReservedLock(self(p)->real(), out);
        };
        f->methods.xFileControl = [](sqlite3_file* p, int op, void* arg) {
            return self(p)->realMethods->xFileControl(self(p)->real(), op, arg);
        };
        f->methods.xSectorSize = [](sqlite3_file* p) {
            return self(p)->realMethods->xSectorSize(self(p)->real());
        };
        f->methods.xDeviceCharacteristics = [](sqlite3_file* p) {
            return self(p)->realMethods->xDeviceCharacteristics(self(p)->real());
        };
        if (f->realMethods->iVersion >= 2) {
            f->methods.xShmMap = [](sqlite3_file* p, int pg, int size, int extend, void volatile** out) {
                return self(p)->realMethods->xShmMap(self(p)->real(), pg, size, extend, out);
            };
            f->methods.xShmLock = [](sqlite3_file* p, int offset, int n, int flags) {
                return self(p)->realMethods->xShmLock(self(p)->real(), offset, n, flags);
            };
            f->methods.xShmBarrier = [](sqlite3_file* p) {
                self(p)->realMethods->xShmBarrier(self(p)->real());
            };
            f->methods.xShmUnmap = [](sqlite3_file* p, int del) {
                return self(p)->realMethods->xShmUnmap(self(p)->real(), del);
            };
        }
        // Memory-mapped reads would go round our methods; without them SQLite reads through xRead.
        f->methods.iVersion = f->realMethods->iVersion >= 2 ? 2 : f->realMethods->iVersion;
        file->pMethods = &f->methods;
        return SQLITE_OK;
    }

    static int close(sqlite3_file* file) {
        File* f = self(file);
        const int rc = f->realMethods->xClose(f->real());
        f->path.~path();
        return rc;
    }

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        File* f = self(file);
        if (state().capacity != kUnlimited && !f->path.empty()) {
            sqlite3_int64 size = 0;
            f->realMethods->xFileSize(f->real(), &size);
            const sqlite3_int64 growth = offset + amount > size ? offset + amount - size : 0;
            if (growth > 0 && used(f->path.parent_path()) + growth > state().capacity) {
                ++state().refused;
                return SQLITE_FULL;
            }
        }
        return f->realMethods->xWrite(f->real(), data, amount, offset);
    }

    sqlite3_vfs vfs_{};
};

}  // namespace gb::test
