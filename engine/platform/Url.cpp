/*
 * Vets a link and hands it to whichever opener is installed. OpenUrl runs IsAllowedUrl first and
 * only then asks CurrentOpener, which gives the opener a scope installed or a desktop one built on
 * first use. The desktop opener spawns a child process per link and keeps its pid until a later
 * Open or the destructor finds it finished. The installed opener is a plain global without a lock,
 * and scopes must end in reverse order of creation, since each puts back the pointer it found.
 */
#include "engine/platform/Url.h"

#include "engine/core/Log.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <spawn.h>

extern char** environ;

namespace Engine {

namespace {

constexpr std::array<std::string_view, 3> kAllowedSchemes{"http", "https", "market"};

UrlOpener* current = nullptr;

UrlOpener& CurrentOpener() {
    static DesktopUrlOpener desktop;
    return current ? *current : desktop;
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

DesktopUrlOpener::~DesktopUrlOpener() { ReapFinished(); }

bool DesktopUrlOpener::Open(const std::string& url) {
    ReapFinished();
    std::string program = "xdg-open";
    std::string argument = url;
    // The spawn call wants a null-terminated array of mutable char pointers, hence the local
    // string copies, which must live until it returns.
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
        Log::Error("The link {0} could not be opened: xdg-open did not start (error {1})", url, error);
        return false;
    }
    _running.push_back(pid);
    return true;
}

void DesktopUrlOpener::ReapFinished() {
    // waitpid gives 0 while the child still runs, so that pid stays; the pid itself (just
    // collected) or -1 (nothing to wait for) drops it.
    std::erase_if(_running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

ScopedUrlOpener::ScopedUrlOpener(UrlOpener& opener) : _previous(current) { current = &opener; }

ScopedUrlOpener::~ScopedUrlOpener() { current = _previous; }

bool IsAllowedUrl(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    // Read as unsigned char, UTF-8 bytes from 0x80 up count as plain; a signed char would make
    // them negative and refuse them.
    bool plain = std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; });
    std::string scheme = Lowercase(url.substr(0, colon));
    return plain && std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) != kAllowedSchemes.end();
}

bool OpenUrl(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Error("Refused to open the link \"{0}\": only http, https and market links are opened", url);
        return false;
    }
    Log::Line("Opening the link {0}", url);
    return CurrentOpener().Open(url);
}

}  // namespace Engine
