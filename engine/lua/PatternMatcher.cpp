/*
 * A backtracking matcher for Lua patterns that works on pointer ranges, so NUL bytes are ordinary
 * characters, and that can be interrupted. BeginMatch prepares the state, then MatchAt tries one
 * start position per call and returns the end of the match or null, leaving the captures in the
 * state. Match loops over simple items; captures and repetitions recurse to match the rest of the
 * pattern, and a null result lets the earlier item try another way. IsPlain and FindPlain serve
 * patterns without special characters.
 */
#include "engine/lua/PatternMatcher.h"

#include <fmt/format.h>

#include <cctype>
#include <cstring>

namespace Engine::Lua::detail {
namespace {

constexpr char kEscape = '%';
constexpr int kMaxDepth = 200;  // as the stock matcher's, so the same patterns are "too complex"
// How many steps pass between two questions to `interrupted` (a power of two).
constexpr unsigned kCheckEvery = 1u << 12;

// The ctype functions need the value of an unsigned char; a negative char would be undefined
// behaviour.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The pattern character at `p`, or NUL past its end (where the stock matcher reads the terminator).
char At(const MatchState& ms, const char* p) { return p < ms.patternEnd ? *p : '\0'; }

// Asks at steps 4096, 8192 and so on. MatchAt does not reset the counter, so many short attempts
// add up to a question as well.
void Step(MatchState& ms) {
    if ((++ms.steps & (kCheckEvery - 1)) == 0 && ms.interrupted && ms.interrupted(ms.context))
        throw PatternError(ms.stopMessage);
}

bool MatchClass(int c, int cl) {
    bool result = false;
    switch (std::tolower(cl)) {
        case 'a': result = std::isalpha(c); break;
        case 'c': result = std::iscntrl(c); break;
        case 'd': result = std::isdigit(c); break;
        case 'g': result = std::isgraph(c); break;
        case 'l': result = std::islower(c); break;
        case 'p': result = std::ispunct(c); break;
        case 's': result = std::isspace(c); break;
        case 'u': result = std::isupper(c); break;
        case 'w': result = std::isalnum(c); break;
        case 'x': result = std::isxdigit(c); break;
        // Anything that is not a class letter stands for itself, as in "%.", and returns before
        // the inversion below.
        default: return cl == c;
    }
    // An upper-case letter inverts its class: "%D" finds that '7' is a digit and returns false.
    return std::isupper(cl) ? !result : result;
}

// `p` is the '[' of a set and `last` its closing ']'.
bool MatchSet(int c, const char* p, const char* last) {
    bool inSet = true;
    if (p[1] == '^') {
        inSet = false;
        ++p;
    }
    while (++p < last) {
        if (*p == kEscape) {
            ++p;
            if (MatchClass(c, Byte(*p))) return inSet;
        } else if (p[1] == '-' && p + 2 < last) {
            // A '-' right before the closing bracket is no range: "[a-]" holds 'a' and '-'. After
            // the jump p[-2] is the lower bound and *p the upper.
            p += 2;
            if (Byte(p[-2]) <= c && c <= Byte(*p)) return inSet;
        } else if (Byte(*p) == c) {
            return inSet;
        }
    }
    return !inSet;
}

// The end of the single-character class that starts at `p`.
const char* ClassEnd(const MatchState& ms, const char* p) {
    switch (*p++) {
        case kEscape:
            if (p >= ms.patternEnd) throw PatternError("malformed pattern (ends with '%')");
            return p + 1;
        case '[':
            if (At(ms, p) == '^') ++p;
            // The first character is consumed before ']' is looked for, so "[]]" is a set holding
            // ']'. An escape takes the next character along, so "%]" does not close the set.
            do {
                if (p >= ms.patternEnd) throw PatternError("malformed pattern (missing ']')");
                if (*p++ == kEscape && p < ms.patternEnd) ++p;
            } while (At(ms, p) != ']');
            return p + 1;
        default: return p;
    }
}

bool SingleMatch(const MatchState& ms, const char* s, const char* p, const char* ep) {
    if (s >= ms.subjectEnd) return false;
    const int c = Byte(*s);
    switch (*p) {
        case '.': return true;
        case kEscape: return MatchClass(c, Byte(p[1]));
        case '[': return MatchSet(c, p, ep - 1);
        default: return Byte(*p) == c;
    }
}

const char* Match(MatchState& ms, const char* s, const char* p);

// `p` is at the two delimiters. The closing one is tested first, so with equal delimiters the next
// occurrence ends the match. On "(a(b)c)" the depth goes 1, 2, 1, 0 and the result lies after the
// last ')'.
const char* MatchBalance(MatchState& ms, const char* s, const char* p) {
    if (p + 1 >= ms.patternEnd) throw PatternError("malformed pattern (missing arguments to '%b')");
    if (s >= ms.subjectEnd || *s != *p) return nullptr;
    const char open = p[0];
    const char close = p[1];
    int depth = 1;
    while (++s < ms.subjectEnd) {
        Step(ms);
        if (*s == close) {
            if (--depth == 0) return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// Takes as many characters as it can, then gives them back one by one until the rest matches. For
// "a*ab" on "aaab" it counts 3, fails there, and succeeds with 2.
const char* MaxExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    std::ptrdiff_t count = 0;
    while (SingleMatch(ms, s + count, p, ep)) {
        Step(ms);
        ++count;
    }
    for (; count >= 0; --count) {
        Step(ms);
        if (const char* end = Match(ms, s + count, ep + 1)) return end;
    }
    return nullptr;
}

// Tries the rest first and takes one more character only when that fails: "<.->" on "<a><b>" stops
// after "<a>".
const char* MinExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        Step(ms);
        if (const char* end = Match(ms, s, ep + 1)) return end;
        if (!SingleMatch(ms, s, p, ep)) return nullptr;
        ++s;
    }
}

const char* StartCapture(MatchState& ms, const char* s, const char* p, std::ptrdiff_t what) {
    if (ms.level >= kMaxCaptures) throw PatternError("too many captures");
    ms.captures[ms.level] = {s, what};
    ++ms.level;
    const char* end = Match(ms, s, p);
    // Undone on failure, so another attempt finds the captures as they were.
    if (!end) --ms.level;
    return end;
}

// Searches from the innermost capture outwards: in "((a)b)" the first ')' closes the second
// capture.
int CaptureToClose(const MatchState& ms) {
    for (int level = ms.level - 1; level >= 0; --level)
        if (ms.captures[level].length == kCaptureOpen) return level;
    throw PatternError("invalid pattern capture");
}

const char* EndCapture(MatchState& ms, const char* s, const char* p) {
    const int level = CaptureToClose(ms);
    ms.captures[level].length = s - ms.captures[level].init;
    const char* end = Match(ms, s, p);
    // Opened again on failure, so that an earlier repetition can give back characters and close it
    // elsewhere.
    if (!end) ms.captures[level].length = kCaptureOpen;
    return end;
}

const char* MatchCapture(MatchState& ms, const char* s, int digit) {
    const int level = digit - '1';
    // "%1" is level 0, so "%0" is refused, and so is a reference to a capture from inside itself.
    if (level < 0 || level >= ms.level || ms.captures[level].length == kCaptureOpen)
        throw PatternError(fmt::format("invalid capture index %{0}", level + 1));
    const auto length = static_cast<size_t>(ms.captures[level].length);
    // The length is compared first, which keeps memcmp inside the subject.
    if (static_cast<size_t>(ms.subjectEnd - s) >= length && std::memcmp(ms.captures[level].init, s, length) == 0)
        return s + length;
    return nullptr;
}

// The frontier %f[set] at `p` (its '['): the character before `s` is outside the set and the one at
// `s` inside it.
bool AtFrontier(const MatchState& ms, const char* s, const char* p, const char* ep) {
    // Both ends of the subject count as NUL, so "%f[%w]" can match at the very start and "%f[%W]"
    // at the very end.
    const char previous = s == ms.subject ? '\0' : s[-1];
    const char current = s < ms.subjectEnd ? *s : '\0';
    return !MatchSet(Byte(previous), p, ep - 1) && MatchSet(Byte(current), p, ep - 1);
}

// Matches the item at `p` against `s`. Returns true with `s` and `p` moved past it when matching goes
// on with the rest of the pattern (a loop, not a recursion, so long patterns need no stack), false
// with `s` the result (null for no match) when the item decided the match.
bool MatchRepetition(MatchState& ms, const char*& s, const char*& p) {
    const char* ep = ClassEnd(ms, p);
    const char suffix = At(ms, ep);
    // No character fits here. The suffixes that allow zero occurrences skip the item; '+' and a
    // bare item fail.
    if (!SingleMatch(ms, s, p, ep)) {
        if (suffix == '*' || suffix == '?' || suffix == '-') {
            p = ep + 1;
            return true;
        }
        s = nullptr;
        return false;
    }
    switch (suffix) {
        case '?':
            if (const char* end = Match(ms, s + 1, ep + 1)) {
                s = end;
                return false;
            }
            p = ep + 1;
            return true;
        // One character is already matched, so expanding starts behind it and cannot give it back.
        case '+': s = MaxExpand(ms, s + 1, p, ep); return false;
        case '*': s = MaxExpand(ms, s, p, ep); return false;
        case '-': s = MinExpand(ms, s, p, ep); return false;
        default:
            ++s;
            p = ep;
            return true;
    }
}

bool MatchItem(MatchState& ms, const char*& s, const char*& p) {
    switch (*p) {
        case '(':
            if (At(ms, p + 1) == ')') s = StartCapture(ms, s, p + 2, kCapturePosition);
            else s = StartCapture(ms, s, p + 1, kCaptureOpen);
            // The capture calls have matched the whole rest of the pattern, so `s` is already the
            // final result.
            return false;
        case ')': s = EndCapture(ms, s, p + 1); return false;
        case '$':
            // '$' is an anchor only as the last character; elsewhere it is matched literally.
            if (p + 1 != ms.patternEnd) break;
            if (s != ms.subjectEnd) s = nullptr;
            return false;
        case kEscape:
            switch (At(ms, p + 1)) {
                case 'b':
                    s = MatchBalance(ms, s, p + 2);
                    // Skips "%b" and its two delimiters.
                    p += 4;
                    return s != nullptr;
                case 'f': {
                    p += 2;
                    if (At(ms, p) != '[') throw PatternError("missing '[' after '%f' in pattern");
                    const char* ep = ClassEnd(ms, p);
                    if (!AtFrontier(ms, s, p, ep)) s = nullptr;
                    p = ep;
                    return s != nullptr;
                }
                case '0': case '1': case '2': case '3': case '4':
                case '5': case '6': case '7': case '8': case '9':
                    s = MatchCapture(ms, s, Byte(p[1]));
                    p += 2;
                    return s != nullptr;
                default: break;
            }
            break;
        default: break;
    }
    return MatchRepetition(ms, s, p);
}

const char* Match(MatchState& ms, const char* s, const char* p) {
    // `depth` is the number of nested calls still allowed. It is given back on return but not when
    // an error is thrown, which is why MatchAt sets it afresh.
    if (ms.depth-- == 0) throw PatternError("pattern too complex");
    do Step(ms);
    while (p != ms.patternEnd && MatchItem(ms, s, p));
    ++ms.depth;
    return s;
}

}  // namespace

// Leaves `interrupted`, `context` and `stopMessage` to the caller. Only pointers are kept, so
// subject and pattern must outlive the matching.
void BeginMatch(MatchState& state, const char* subject, size_t subjectLength, const char* pattern, size_t patternLength) {
    state.subject = subject;
    state.subjectEnd = subject + subjectLength;
    state.patternEnd = pattern + patternLength;
    state.depth = kMaxDepth;
    state.level = 0;
    state.steps = 0;
}

// A leading '^' has no meaning here and would be matched as a character; the caller has to skip it
// and try one position only.
const char* MatchAt(MatchState& state, const char* from, const char* pattern) {
    state.level = 0;
    state.depth = kMaxDepth;
    return Match(state, from, pattern);
}

bool IsPlain(const char* pattern, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (std::strchr("^$*+?.([%-", pattern[i]) && pattern[i] != '\0') return false;
    return true;
}

const char* FindPlain(const char* haystack, size_t haystackLength, const char* needle, size_t needleLength) {
    // Returning here also keeps needle[0] and `needleLength - 1` below valid.
    if (needleLength == 0) return haystack;
    if (needleLength > haystackLength) return nullptr;
    const char* last = haystack + (haystackLength - needleLength);
    for (const char* at = haystack; at <= last; ++at) {
        // The search window ends at the last possible start, so the comparison stays inside the
        // haystack: lengths 10 and 3 give 7 as the last offset.
        at = static_cast<const char*>(std::memchr(at, needle[0], static_cast<size_t>(last - at) + 1));
        if (!at) return nullptr;
        if (std::memcmp(at + 1, needle + 1, needleLength - 1) == 0) return at;
    }
    return nullptr;
}

}  // namespace Engine::Lua::detail
