/*
 * Performs file operations directly through POSIX calls and builds crash-proof file replacement on
 * top of them. The native implementation holds no state: each call opens what it needs, and a
 * failed system call becomes an IoError carrying errno. WriteDurably and CopyDurably work through
 * the FileSystem interface alone, so they run the same on any implementation. Both prepare a
 * temporary file beside the target, rename it over the target and then sync the folder, and that
 * order is what keeps the old file intact until the new one is complete.
 */
#include "engine/storage/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace Engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporarySuffix = ".tmp";

// Reads errno as it stands, so call it straight after the failing call, before anything else can
// change errno.
[[noreturn]] void Fail(const char* call, const fs::path& file) { throw IoError(call, file, errno); }

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor(const char* call, const fs::path& file, int flags, mode_t mode = 0)
        : _fd(::open(file.c_str(), flags | O_CLOEXEC, mode)) {
        if (_fd < 0) Fail(call, file);
    }
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return _fd; }
    // Closing reports the write-back errors that some file systems only give here.
    void Close(const fs::path& file) {
        // The descriptor is given up before the result is checked. Otherwise the destructor would
        // close the same number again when Fail throws, and another thread might have reused it by
        // then.
        if (::close(std::exchange(_fd, -1)) != 0) Fail("close", file);
    }

private:
    int _fd;
};

class NativeFileSystem : public FileSystem {
public:
    std::string Read(const fs::path& file) override {
        Descriptor fd("open", file, O_RDONLY);
        std::string bytes;
        char buffer[16384];
        for (;;) {
            ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) Fail("read", file);
            if (got == 0) return bytes;
            bytes.append(buffer, static_cast<size_t>(got));
        }
    }

    // A folder of that name gives false, as does a path whose parent is not a folder (ENOTDIR).
    // Other errors throw, so a file that cannot be examined is not mistaken for a missing one.
    bool Exists(const fs::path& file) override {
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0) return S_ISREG(info.st_mode);
        if (errno == ENOENT || errno == ENOTDIR) return false;
        Fail("stat", file);
    }

    void Write(const fs::path& file, std::string_view bytes) override {
        // Unlinking first makes the open below create a new file, so another hard link to the old
        // one keeps its bytes. O_EXCL fails if the name reappears in between.
        Remove(file);
        Descriptor fd("open", file, O_WRONLY | O_CREAT | O_EXCL, 0600);
        // One write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // offset 4 with 6 left. Empty input skips the loop and leaves an empty file.
        for (size_t done = 0; done < bytes.size();) {
            ssize_t written = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) Fail("write", file);
            done += static_cast<size_t>(written);
        }
        fd.Close(file);
    }

    void Sync(const fs::path& file) override {
        Descriptor fd("open", file, O_RDONLY);
        if (::fsync(fd.Get()) != 0) Fail("fsync", file);
    }

    void Link(const fs::path& from, const fs::path& to) override {
        if (::link(from.c_str(), to.c_str()) != 0) Fail("link", from);
    }

    void Rename(const fs::path& from, const fs::path& to) override {
        if (std::rename(from.c_str(), to.c_str()) != 0) Fail("rename", from);
    }

    void Remove(const fs::path& file) override {
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) Fail("unlink", file);
    }

    void SyncFolder(const fs::path& folder) override {
        fs::path name = folder.empty() ? fs::path(".") : folder;
        Descriptor fd("open", name, O_RDONLY | O_DIRECTORY);
        if (::fsync(fd.Get()) != 0) Fail("fsync", name);
    }

    std::vector<std::string> List(const fs::path& folder) override {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
        if (!dir) Fail("opendir", folder);
        std::vector<std::string> names;
        errno = 0;
        while (dirent* entry = ::readdir(dir.get())) {
            // Some file systems do not report an entry's type, and those entries need a stat
            // through Exists.
            if (entry->d_type == DT_REG || (entry->d_type == DT_UNKNOWN && Exists(folder / entry->d_name)))
                names.emplace_back(entry->d_name);
        }
        if (errno != 0) Fail("readdir", folder);
        return names;
    }
};

}  // namespace

IoError::IoError(std::string call, const fs::path& file, int errorNumber)
    : std::runtime_error(file.string() + ": " + std::strerror(errorNumber)),
      _call(std::move(call) + " " + file.string()),
      _errorNumber(errorNumber) {}

uint32_t IoError::ResultCode() const {
    switch (_errorNumber) {
        case ENOSPC: return 0x80070070;
        case EDQUOT: return 0x80070027;
        default: return 0x80004005;
    }
}

FileSystem& FileSystem::Native() {
    static NativeFileSystem native;
    return native;
}

// Appends to the whole name, so "preferences.json" gives "preferences.json.tmp". Staying in the
// same folder keeps the later rename within one file system.
fs::path TemporaryFileFor(const fs::path& file) {
    fs::path temporary = file;
    temporary += temporarySuffix;
    return temporary;
}

bool IsTemporaryFile(std::string_view name) { return name.ends_with(temporarySuffix); }

void CopyDurably(FileSystem& fileSystem, const fs::path& from, const fs::path& to) {
    fs::path temporary = TemporaryFileFor(to);
    try {
        // A leftover temporary file would make Link fail with EEXIST.
        fileSystem.Remove(temporary);
        fileSystem.Link(from, temporary);
    } catch (const IoError& e) {
        bool noLinks = e.ErrorNumber() == EPERM || e.ErrorNumber() == EXDEV || e.ErrorNumber() == ENOTSUP ||
                       e.ErrorNumber() == EMLINK;
        // A missing source or a full disk is a real failure and goes to the caller; the four
        // errors above mean that a link cannot be made here, so the bytes are written instead.
        if (!noLinks) throw;
        return WriteDurably(fileSystem, to, fileSystem.Read(from));
    }
    fileSystem.Rename(temporary, to);
    fileSystem.SyncFolder(to.parent_path());
}

void WriteDurably(FileSystem& fileSystem, const fs::path& file, std::string_view bytes) {
    fs::path temporary = TemporaryFileFor(file);
    try {
        fileSystem.Write(temporary, bytes);
        // The bytes must be durable before the rename, or a power cut could leave the final name
        // on incomplete data.
        fileSystem.Sync(temporary);
        fileSystem.Rename(temporary, file);
    } catch (const IoError&) {
        // A temporary file left behind is harmless (the next write truncates it), but a full disk
        // wants its space back.
        try {
            fileSystem.Remove(temporary);
        } catch (const IoError&) {
        }
        throw;
    }
    // The new file is already in place here, so a failure means that the replacement may not
    // survive a power cut, not that the old bytes are back.
    fileSystem.SyncFolder(file.parent_path());
}

}  // namespace Engine
