#pragma once
// Tells when files change on disk, for reloading content while an author edits it. It watches the
// folders that hold the files (Linux inotify), not the files themselves, so a save that writes a
// new file and renames it over the old one is seen like a save in place. Never blocks unless asked
// to: a frame loop or a test polls Changes().
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace Engine {

struct FileWatcherSettings {
    // Changes are told only once no watched file has changed for this long: an editor that saves
    // in several steps (empties the file, writes it, sets its mode) is one save, not three.
    std::chrono::milliseconds quiet{0};
    // The clock `quiet` is measured on; empty: the steady clock. Tests step one of their own.
    std::function<std::chrono::steady_clock::time_point()> now;
};

class FileWatcher {
public:
    // Throws std::system_error when the system cannot watch files.
    explicit FileWatcher(FileWatcherSettings settings = {});
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Watches exactly these files from now on. Changes already seen in folders that stay watched
    // are kept. A folder that cannot be watched (missing, no permission) is skipped.
    void Watch(const std::vector<std::filesystem::path>& files);
    const std::set<std::filesystem::path>& Watched() const { return _files; }

    // The watched files written, replaced or touched since the last call, each once; none while
    // the last change is younger than the quiet time.
    std::vector<std::filesystem::path> Changes();
    // Blocks until a change may be waiting or `timeout` passed; true in the first case.
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    void ReadEvents();
    std::chrono::steady_clock::time_point Now() const;
    // How long the changes seen still wait for the quiet time; zero once they may be told.
    std::chrono::milliseconds UntilQuiet() const;

    FileWatcherSettings _settings;
    std::chrono::steady_clock::time_point _lastChange;

    int _fd;
    std::map<int, std::filesystem::path> _folders;  // by watch descriptor
    std::set<std::filesystem::path> _files;
    std::set<std::filesystem::path> _changed;
};

}  // namespace Engine
