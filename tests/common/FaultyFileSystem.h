#pragma once
// An in-memory file system that models the page cache: written bytes and folder changes are only
// durable once synced, and a power cut throws away everything that was not. Any single call can be
// made to fail with an error number, or to be the moment the power goes.
#include "engine/storage/FileSystem.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Testing {

// Thrown by the call at which the power goes; nothing in the code under test catches it.
struct PowerCut {};

class FaultyFileSystem : public Engine::FileSystem {
public:
    std::string Read(const std::filesystem::path& file) override;
    bool Exists(const std::filesystem::path& file) override;
    void Write(const std::filesystem::path& file, std::string_view bytes) override;
    void Sync(const std::filesystem::path& file) override;
    void Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void Remove(const std::filesystem::path& file) override;
    void SyncFolder(const std::filesystem::path& folder) override;
    std::vector<std::string> List(const std::filesystem::path& folder) override;

    // Calls are counted from 1 since the last ResetFaults.
    int Calls() const { return _calls; }
    // Call `call` fails with `errorNumber` and changes nothing.
    void FailAt(int call, int errorNumber);
    // Every write from call `call` on fails with `errorNumber`.
    void FailWritesFrom(int call, int errorNumber);
    // Call `call` does not happen: the power goes instead (PowerCut is thrown).
    void CutPowerAt(int call);
    void ResetFaults();
    // Links fail with EPERM, as on file systems without hard links.
    void DisableLinks() { _linksDisabled = true; }
    // What the disk holds after the power came back: only synced bytes and synced folder entries.
    void Reboot();

    // Direct access for fixtures, bypassing counting and faults.
    std::optional<std::string> Peek(const std::filesystem::path& file) const;
    void Put(const std::filesystem::path& file, std::string bytes);

private:
    struct Inode {
        std::string bytes;
        std::string durableBytes;
    };
    using Entries = std::map<std::string, std::shared_ptr<Inode>>;

    void Enter(const char* call, const std::filesystem::path& file, bool writes = false);
    const std::shared_ptr<Inode>& Find(const char* call, const std::filesystem::path& file);

    Entries _entries;         // what a program sees
    Entries _durableEntries;  // what survives a power cut
    int _calls = 0;
    int _failAt = 0;
    int _failErrno = 0;
    int _cutAt = 0;
    int _failWritesFrom = 0;
    bool _linksDisabled = false;
};

}  // namespace Testing
