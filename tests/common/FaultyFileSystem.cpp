/*
 * Simulates a disk with two maps from path to shared inode, one for what a program sees and one
 * for what survives a power cut; each inode likewise holds current and durable bytes. Sync makes
 * an inode's bytes durable and SyncFolder makes names durable, so a new file needs both to outlive
 * Reboot. The file operations first pass through Enter, which counts the call and throws any
 * planned fault before anything changes.
 */
#include "tests/common/FaultyFileSystem.h"

#include <cerrno>

namespace Testing {
namespace fs = std::filesystem;

// Counting starts at 1, so a plan of 0 matches no call. A power cut wins over an error planned for
// the same call. Only Write and Link pass `writes`: after FailWritesFrom(3, ENOSPC), an fsync as
// call 3 succeeds and a write as call 4 fails.
void FaultyFileSystem::Enter(const char* call, const fs::path& file, bool writes) {
    ++_calls;
    if (_calls == _cutAt) throw PowerCut{};
    if (_calls == _failAt || (writes && _failWritesFrom > 0 && _calls >= _failWritesFrom))
        throw Engine::IoError(call, file, _failErrno);
}

const std::shared_ptr<FaultyFileSystem::Inode>& FaultyFileSystem::Find(const char* call, const fs::path& file) {
    auto found = _entries.find(file.string());
    if (found == _entries.end()) throw Engine::IoError(call, file, ENOENT);
    return found->second;
}

std::string FaultyFileSystem::Read(const fs::path& file) {
    Enter("read", file);
    return Find("open", file)->bytes;
}

bool FaultyFileSystem::Exists(const fs::path& file) {
    Enter("stat", file);
    return _entries.contains(file.string());
}

// Replaces the inode instead of changing it, so other links to the old one, and a durable entry of
// the same name, keep the old bytes.
void FaultyFileSystem::Write(const fs::path& file, std::string_view bytes) {
    Enter("write", file, true);
    // A new file, empty on disk until synced.
    _entries[file.string()] = std::make_shared<Inode>(Inode{std::string(bytes), {}});
}

void FaultyFileSystem::Sync(const fs::path& file) {
    Enter("fsync", file);
    const std::shared_ptr<Inode>& inode = Find("open", file);
    inode->durableBytes = inode->bytes;
}

void FaultyFileSystem::Link(const fs::path& from, const fs::path& to) {
    Enter("link", from, true);
    if (_linksDisabled) throw Engine::IoError("link", from, EPERM);
    std::shared_ptr<Inode> inode = Find("link", from);
    // Unlike Rename, a link does not replace an existing target.
    if (_entries.contains(to.string())) throw Engine::IoError("link", to, EEXIST);
    _entries[to.string()] = std::move(inode);
}

void FaultyFileSystem::Rename(const fs::path& from, const fs::path& to) {
    Enter("rename", from);
    // Copies the pointer: Find returns a reference into the map, which the erase below would leave
    // dangling.
    std::shared_ptr<Inode> inode = Find("rename", from);
    _entries.erase(from.string());
    _entries[to.string()] = std::move(inode);
}

// Removing a name that does not exist is no error.
void FaultyFileSystem::Remove(const fs::path& file) {
    Enter("unlink", file);
    _entries.erase(file.string());
}

void FaultyFileSystem::SyncFolder(const fs::path& folder) {
    Enter("fsync", folder);
    auto inFolder = [&](const std::string& name) { return fs::path(name).parent_path() == folder; };
    // Old durable names go first, so that removed or renamed files do not come back after a
    // reboot. A move between folders needs both synced: if only the source folder is, Reboot finds
    // the file under neither name.
    std::erase_if(_durableEntries, [&](const auto& entry) { return inFolder(entry.first); });
    for (const auto& [name, inode] : _entries)
        if (inFolder(name)) _durableEntries[name] = inode;
}

std::vector<std::string> FaultyFileSystem::List(const fs::path& folder) {
    Enter("opendir", folder);
    std::vector<std::string> names;
    for (const auto& [name, inode] : _entries)
        if (fs::path(name).parent_path() == folder) names.push_back(fs::path(name).filename().string());
    return names;
}

void FaultyFileSystem::FailAt(int call, int errorNumber) {
    _failAt = call;
    _failErrno = errorNumber;
}

// Shares its error number with FailAt, so the later of the two calls sets it for both.
void FaultyFileSystem::FailWritesFrom(int call, int errorNumber) {
    _failWritesFrom = call;
    _failErrno = errorNumber;
}

void FaultyFileSystem::CutPowerAt(int call) { _cutAt = call; }

// Disabled links are not a planned fault and stay disabled, also across Reboot.
void FaultyFileSystem::ResetFaults() {
    _calls = 0;
    _failAt = 0;
    _cutAt = 0;
    _failWritesFrom = 0;
}

void FaultyFileSystem::Reboot() {
    _entries = _durableEntries;
    // A file whose folder was synced but whose bytes were not comes back empty.
    for (auto& [name, inode] : _entries) inode->bytes = inode->durableBytes;
    ResetFaults();
}

std::optional<std::string> FaultyFileSystem::Peek(const fs::path& file) const {
    auto found = _entries.find(file.string());
    if (found == _entries.end()) return {};
    return found->second->bytes;
}

// Both maps share one inode with equal bytes, so the file is durable from the start.
void FaultyFileSystem::Put(const fs::path& file, std::string bytes) {
    auto inode = std::make_shared<Inode>(Inode{bytes, bytes});
    _entries[file.string()] = inode;
    _durableEntries[file.string()] = inode;
}

}  // namespace Testing
