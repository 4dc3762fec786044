#pragma once
// The few file-system calls the save-file store makes, behind an interface so that tests can fail
// any one of them or cut the power after it. Every failure is an IoError.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// An input/output failure: the call, its file and the operating system's error number.
class IoError : public std::runtime_error {
public:
    IoError(std::string call, const std::filesystem::path& file, int errorNumber);

    // The failed call and its file, e.g. "rename /data/Save0.tmp"; where a stack trace would go.
    const std::string& Call() const { return _call; }
    int ErrorNumber() const { return _errorNumber; }
    // A 32-bit result code: 0x80070070 for a full disk (ENOSPC), 0x80070027 for an exhausted quota
    // (EDQUOT), 0x80004005 for any other failure.
    uint32_t ResultCode() const;

private:
    std::string _call;
    int _errorNumber;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The file's bytes; ENOENT when it is missing.
    virtual std::string Read(const std::filesystem::path& file) = 0;
    virtual bool Exists(const std::filesystem::path& file) = 0;
    // Writes the bytes as a new file, replacing any file of that name (never writing into it: it
    // may be a hard link to another); the bytes may still be only in memory.
    virtual void Write(const std::filesystem::path& file, std::string_view bytes) = 0;
    // A second name for the file (a hard link); EEXIST when `to` exists, EPERM, EXDEV, ENOTSUP
    // or EMLINK where the file system has no such links.
    virtual void Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes the file's bytes durable (fsync).
    virtual void Sync(const std::filesystem::path& file) = 0;
    // Replaces `to` atomically.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removing a missing file does nothing.
    virtual void Remove(const std::filesystem::path& file) = 0;
    // Makes the folder's renames and removals durable.
    virtual void SyncFolder(const std::filesystem::path& folder) = 0;
    // The names of the regular files in the folder.
    virtual std::vector<std::string> List(const std::filesystem::path& folder) = 0;

    // The operating system's file system.
    static FileSystem& Native();
};

// Replaces `file` so that a reader, a crash or a power cut sees either its old or its new bytes:
// a temporary file beside it, written and synced, renamed over it, the folder synced.
void WriteDurably(FileSystem& fileSystem, const std::filesystem::path& file, std::string_view bytes);

// Makes `to` a durable copy of `from`, atomically. The store never writes into a file (it writes
// new ones and renames them), so a hard link is as good as a copy and costs no data write; where
// the file system has no links the bytes are copied.
void CopyDurably(FileSystem& fileSystem, const std::filesystem::path& from, const std::filesystem::path& to);

// The temporary file that WriteDurably writes beside `file`.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);
bool IsTemporaryFile(std::string_view name);

}  // namespace Engine
