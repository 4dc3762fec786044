#pragma once
// Opening links outside the game (a store page). Only a few schemes are let through; on the
// desktop the link goes to the desktop's opener as a single argument, never through a shell.
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands over a link whose scheme was checked; false when it could not be handed over.
    virtual bool Open(const std::string& url) = 0;
};

// Starts "xdg-open <url>" and does not wait for it; finished openers are reaped later.
class DesktopUrlOpener final : public UrlOpener {
public:
    ~DesktopUrlOpener() override;
    bool Open(const std::string& url) override;

private:
    void ReapFinished();

    std::vector<pid_t> _running;
};

// Keeps the links instead of opening them.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Makes `opener` the one OpenUrl uses while the scope lives; the previous one comes back after.
class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(UrlOpener& opener);
    ~ScopedUrlOpener();
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

private:
    UrlOpener* _previous;
};

// Whether the link's scheme is one the game may open: http, https or market.
bool IsAllowedUrl(std::string_view url);
// Opens the link with the current opener (the desktop's unless a scope installed another). A link
// of another scheme, or with spaces or control characters, is refused with a log line: false.
bool OpenUrl(const std::string& url);

}  // namespace Engine
