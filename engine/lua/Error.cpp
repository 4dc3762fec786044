#include "engine/lua/Error.h"

#include <fmt/format.h>

#include <cctype>

namespace Engine::Lua {
namespace {

// A NUL byte would cut the message wherever it is read as a C string (what(), the log), and a
// script could hide the rest of its message behind one.
std::string Visible(std::string message) {
    for (size_t at = message.find('\0'); at != std::string::npos; at = message.find('\0', at + 2))
        message.replace(at, 1, "\\0");
    return message;
}

// Whether the message starts with a script position ("Stage:3: ").
bool HasPosition(const std::string& message) {
    const size_t colon = message.find(':');
    if (colon == 0 || colon == std::string::npos) return false;
    size_t digits = colon + 1;
    while (digits < message.size() && std::isdigit(static_cast<unsigned char>(message[digits]))) ++digits;
    return digits > colon + 1 && message.compare(digits, 2, ": ") == 0;
}

// An error value without a position (a table, error(message, 0), a limit Lua raises itself) still
// names where it happened.
std::string Placed(std::string message, const std::string& chunkName, int line) {
    if (chunkName.empty() || line <= 0 || HasPosition(message)) return message;
    return fmt::format("{0}:{1}: {2}", chunkName, line, message);
}

}  // namespace

Error::Error(const std::string& message) : std::runtime_error(Visible(message)), _message(Visible(message)) {}

Error::Error(const std::string& message, std::string chunkName, int line, std::string traceback)
    : std::runtime_error(traceback.empty() ? Placed(Visible(message), chunkName, line)
                                           : Placed(Visible(message), chunkName, line) + "\n" + traceback),
      _message(Placed(Visible(message), chunkName, line)),
      _chunkName(std::move(chunkName)),
      _line(line),
      _traceback(std::move(traceback)) {}

}  // namespace Engine::Lua
