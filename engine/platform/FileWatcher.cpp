/*
 * Gathers inotify events from the folders that hold the watched files and reports the changed
 * files once they have been quiet long enough. ReadEvents drains the descriptor into _changed and
 * stamps _lastChange; Changes hands the set out and clears it when UntilQuiet reaches zero. Wait
 * only polls and consumes nothing, so Changes has to follow it.
 */
#include "engine/platform/FileWatcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {

// A finished write, a file renamed into place, a touch. Creation alone is not enough: the
// writer has not filled the file yet.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB;

}  // namespace

// The descriptor is non-blocking because ReadEvents reads until the read fails.
FileWatcher::FileWatcher(FileWatcherSettings settings)
    : _settings(std::move(settings)), _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (_fd < 0) throw std::system_error(errno, std::generic_category(), "cannot watch files");
}

FileWatcher::~FileWatcher() { ::close(_fd); }

void FileWatcher::Watch(const std::vector<fs::path>& files) {
    ReadEvents();  // what the old set saw, before the folders change
    _files.clear();
    for (const fs::path& file : files) {
        std::error_code error;
        fs::path full = fs::weakly_canonical(file, error);
        // A path that cannot be resolved is watched as it was given.
        _files.insert(error ? file : full);
    }
    std::set<fs::path> folders;
    for (const fs::path& file : _files) folders.insert(file.parent_path());
    for (auto it = _folders.begin(); it != _folders.end();) {
        // A folder still needed keeps its watch and leaves `folders`, so the loop after this one
        // adds only new folders.
        if (folders.erase(it->second)) {
            ++it;
            continue;
        }
        inotify_rm_watch(_fd, it->first);
        it = _folders.erase(it);
    }
    for (const fs::path& folder : folders) {
        int wd = inotify_add_watch(_fd, folder.c_str(), kEvents);
        if (wd >= 0) _folders[wd] = folder;
    }
    std::erase_if(_changed, [this](const fs::path& file) { return !_files.contains(file); });
}

void FileWatcher::ReadEvents() {
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
        ssize_t length = ::read(_fd, buffer.data(), buffer.size());
        if (length <= 0) return;  // EAGAIN: nothing more waiting
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            // Each record is a header followed by event.len bytes of name, so the next one starts
            // after both.
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Tested before the folder lookup, since an overflow event belongs to no watch
            // descriptor.
            if (event.mask & IN_Q_OVERFLOW) {
                // Events were lost: any file may have changed.
                _changed.insert(_files.begin(), _files.end());
                _lastChange = Now();
                continue;
            }
            auto folder = _folders.find(event.wd);
            // Events of a folder just dropped can still arrive, and an event without a name
            // concerns the folder itself.
            if (folder == _folders.end() || event.len == 0) continue;
            fs::path file = folder->second / name;
            if (!_files.contains(file)) continue;
            _changed.insert(std::move(file));
            _lastChange = Now();
        }
    }
}

std::vector<fs::path> FileWatcher::Changes() {
    ReadEvents();
    // Also zero when nothing has changed, in which case the list below is empty.
    if (UntilQuiet() > std::chrono::milliseconds(0)) return {};
    std::vector<fs::path> changed(_changed.begin(), _changed.end());
    _changed.clear();
    return changed;
}

bool FileWatcher::Wait(std::chrono::milliseconds timeout) const {
    pollfd waiting{.fd = _fd, .events = POLLIN, .revents = 0};
    if (!_changed.empty()) {
        // A later change only moves the moment on: either way there may be news then.
        ::poll(&waiting, 1, static_cast<int>(std::min(timeout, UntilQuiet()).count()));
        return true;
    }
    // A timeout and a failed poll both give false.
    return ::poll(&waiting, 1, static_cast<int>(timeout.count())) > 0;
}

std::chrono::steady_clock::time_point FileWatcher::Now() const {
    return _settings.now ? _settings.now() : std::chrono::steady_clock::now();
}

std::chrono::milliseconds FileWatcher::UntilQuiet() const {
    if (_changed.empty()) return std::chrono::milliseconds(0);
    // Rounding up keeps a remainder of 0.4 ms from counting as quiet: it becomes 1 ms. With 200 ms
    // of quiet and a change 150 ms ago, 50 ms are left.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(_lastChange + _settings.quiet - Now());
    return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace Engine
