#pragma once
// Lua's pattern matching, with the stock library's semantics, but interruptible: the stock matcher
// runs in C, where the watchdog's hook never fires, and a pattern like ("a"):rep(40) .. "b" against
// string.rep("a*", 20) backtracks for hours. This one asks `interrupted` every few thousand steps and
// throws PatternError with `stopMessage` when it says yes.
//
// The state is trivially destructible on purpose: the string functions keep it alive across Lua
// calls (gsub's replacement function), which may unwind with longjmp.
#include <cstddef>
#include <stdexcept>

namespace Engine::Lua::detail {

// A malformed pattern or an interrupted match; the message is the stock library's.
class PatternError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxCaptures = 32;
// A capture's length while it is open, and the length that marks a position capture "()".
inline constexpr std::ptrdiff_t kCaptureOpen = -1;
inline constexpr std::ptrdiff_t kCapturePosition = -2;

struct Capture {
    const char* init;
    std::ptrdiff_t length;
};

struct MatchState {
    const char* subject;  // the whole subject
    const char* subjectEnd;
    const char* patternEnd;
    int depth;   // how much deeper the matcher may recurse
    int level;   // captures begun
    unsigned steps;
    bool (*interrupted)(const void* context);
    const void* context;
    const char* stopMessage;
    Capture captures[kMaxCaptures];
};

// Prepares `state` for matching `pattern` (without a leading '^') against `subject`.
void BeginMatch(MatchState& state, const char* subject, size_t subjectLength, const char* pattern, size_t patternLength);

// Where a match of `pattern` starting at `from` ends, or null. Resets the captures first.
const char* MatchAt(MatchState& state, const char* from, const char* pattern);

// Whether `pattern` has none of the characters that make it more than plain text.
bool IsPlain(const char* pattern, size_t length);

// The first occurrence of `needle` in `haystack`, or null.
const char* FindPlain(const char* haystack, size_t haystackLength, const char* needle, size_t needleLength);

}  // namespace Engine::Lua::detail
