#pragma once
// The engine log: three levels, numbered composite formats ("{0} of {1}"), switchable off, and a
// capture sink that tests read.
#include <fmt/core.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class LogLevel { Line, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    bool fromScript = false;  // a script's own print(), which tools show its author
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    static void Line(std::string_view text) { Write(LogLevel::Line, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // What a script prints: a line like any other, marked as the script's own.
    static void Script(std::string_view text);

    template <class... Args>
    static void Line(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Line, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Switches the console output off; captures still see every entry.
    static void SetEnabled(bool enabled);
    static bool Enabled();

private:
    static void Record(LogLevel level, std::string_view text, bool fromScript);
    // True when a HeldLog of this thread took the entry.
    static bool Held(LogLevel level, std::string_view text, bool fromScript);
};

// Keeps the entries written on its thread while it lives, instead of writing them. The log is the
// main thread's: what a worker thread logs under a hold is written later, by Replay on that thread.
class HeldLog {
public:
    HeldLog();
    ~HeldLog();
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    // The entries held so far, in order; the hold goes on empty.
    std::vector<LogEntry> Take() { return std::exchange(_entries, {}); }
    // Writes the entries into the log as they were written first.
    static void Replay(const std::vector<LogEntry>& entries);

private:
    friend class Log;
    std::vector<LogEntry> _entries;
    HeldLog* _outer;
};

// Records every log entry written while it lives (captures nest; the innermost and all outer ones
// see each entry).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // True when some entry of the level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
