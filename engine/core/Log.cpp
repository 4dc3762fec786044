/*
 * Sends each entry to the innermost hold of the writing thread or, without one, to every live
 * capture and then, if enabled, the console. A held entry reaches those only when Replay passes it
 * through Script or Write again. The capture list and the enabled flag are shared between threads
 * without a lock, so a worker thread must log under a hold.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace Engine {
namespace {

bool enabled = true;
std::vector<LogCapture*> captures;
thread_local HeldLog* hold = nullptr;

spdlog::logger& Console() {
    // Built once, on first use: spdlog throws when a logger name is registered twice.
    static auto logger = [] {
        auto l = spdlog::stderr_color_st("quill");
        l->set_pattern("[%^%l%$] %v");
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Record(LogLevel level, std::string_view text, bool fromScript) {
    for (LogCapture* capture : captures) capture->_entries.push_back({level, std::string(text), fromScript});
}

bool Log::Held(LogLevel level, std::string_view text, bool fromScript) {
    if (!hold) return false;
    hold->_entries.push_back({level, std::string(text), fromScript});
    return true;
}

void Log::Script(std::string_view text) {
    if (Held(LogLevel::Line, text, true)) return;
    Record(LogLevel::Line, text, true);
    if (enabled) Console().info(text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (Held(level, text, false)) return;
    Record(level, text, false);
    if (!enabled) return;
    switch (level) {
        case LogLevel::Line: Console().info(text); break;
        case LogLevel::Warning: Console().warn(text); break;
        case LogLevel::Error: Console().error(text); break;
    }
}

void Log::SetEnabled(bool value) { enabled = value; }
bool Log::Enabled() { return enabled; }

HeldLog::HeldLog() : _outer(std::exchange(hold, this)) {}
// Entries not taken by now are lost. Nested holds must end innermost first, or `hold` is left
// pointing at a destroyed one.
HeldLog::~HeldLog() { hold = _outer; }

void HeldLog::Replay(const std::vector<LogEntry>& entries) {
    // When the calling thread has a hold of its own, the entries land there instead.
    for (const LogEntry& entry : entries) entry.fromScript ? Log::Script(entry.text) : Log::Write(entry.level, entry.text);
}

LogCapture::LogCapture() { captures.push_back(this); }
// Removal by value lets captures end in any order.
LogCapture::~LogCapture() { std::erase(captures, this); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace Engine
