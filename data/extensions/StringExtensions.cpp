/*
 * Changes case, strips text between tags and parses stored dates, taking UTF-8 text. The case
 * functions share one path: decode to code points, map each one through a C locale's tables,
 * encode again. Working on code points rather than bytes lets non-ASCII letters change case
 * without breaking their encoding.
 */
#include "data/extensions/StringExtensions.h"

#include <langinfo.h>
#include <locale.h>
#include <utf8.h>
#include <wctype.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

namespace Kestra::StringExtensions {
namespace {

// A C locale handle for the case tables; null when the system lacks the locale.
class CaseLocale {
public:
    explicit CaseLocale(const char* name) : _handle(newlocale(LC_CTYPE_MASK, name, locale_t{})) {}
    ~CaseLocale() {
        if (_handle) freelocale(_handle);
    }
    // A copy would free the same handle a second time.
    CaseLocale(const CaseLocale&) = delete;
    CaseLocale& operator=(const CaseLocale&) = delete;

    locale_t Handle() const { return _handle; }
    // False for a null handle too, so a missing environment locale also leads to the invariant
    // one.
    bool IsUtf8() const { return _handle && std::strcmp(nl_langinfo_l(CODESET, _handle), "UTF-8") == 0; }

private:
    locale_t _handle;
};

// Both locales are created on the first call and kept until exit, since callers hold the bare
// handle. The result can be null if the system lacks C.UTF-8, which MapCase and IsWordPart handle
// with ASCII rules.
locale_t CultureLocale(TextCulture culture) {
    static const CaseLocale invariant("C.UTF-8");
    static const CaseLocale environment("");
    // A non-UTF-8 environment has no tables for most code points; the invariant ones serve.
    if (culture == TextCulture::Current && environment.IsUtf8()) return environment.Handle();
    return invariant.Handle();
}

// Maps one code point to exactly one, so the number of code points never changes and a letter such
// as "ß" cannot expand to "SS".
char32_t MapCase(char32_t c, bool upper, locale_t locale) {
    if (locale) return static_cast<char32_t>(upper ? towupper_l(c, locale) : towlower_l(c, locale));
    if (upper && c >= 'a' && c <= 'z') return c - 32;
    if (!upper && c >= 'A' && c <= 'Z') return c + 32;
    return c;
}

std::u32string Decode(std::string_view text) {
    // Malformed sequences become the replacement character first, because utf8to32 throws on
    // invalid input.
    std::string valid = utf8::replace_invalid(std::string(text));
    std::u32string codePoints;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(codePoints));
    return codePoints;
}

std::string Encode(const std::u32string& codePoints) {
    std::string text;
    utf8::utf32to8(codePoints.begin(), codePoints.end(), std::back_inserter(text));
    return text;
}

std::string MapAll(std::string_view str, bool upper, TextCulture culture) {
    std::u32string codePoints = Decode(str);
    const locale_t locale = CultureLocale(culture);
    for (char32_t& c : codePoints) c = MapCase(c, upper, locale);
    return Encode(codePoints);
}

// Counting these as word parts keeps an "é" written as "e" plus U+0301 from ending its word.
bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Letters, digits, combining marks and apostrophes keep a word going ("don't", "1st").
bool IsWordPart(char32_t c, locale_t locale) {
    if (c == U'\'' || c == U'\u2019' || IsCombiningMark(c)) return true;
    return locale ? iswalnum_l(static_cast<wint_t>(c), locale) != 0 : (c < 128 && std::isalnum(static_cast<int>(c)));
}

}  // namespace

bool IsNotNullOrEmpty(std::string_view str) { return !str.empty(); }

std::string ToUpper(std::string_view str, TextCulture culture) { return MapAll(str, true, culture); }

std::string ToLower(std::string_view str, TextCulture culture) { return MapAll(str, false, culture); }

std::string ToTitleCase(std::string_view title) {
    const locale_t locale = CultureLocale(TextCulture::Current);
    std::u32string codePoints = Decode(title);
    bool inWord = false;
    for (char32_t& c : codePoints) {
        // Only the first character of a word meets inWord false; the rest are lowered, so "don't
        // STOP" becomes "Don't Stop". In "1st" the digit opens the word, which leaves "st" in
        // lower case.
        c = MapCase(c, !inWord, locale);
        inWord = IsWordPart(c, locale);
    }
    return Encode(codePoints);
}

std::string UpperFirst(std::string_view str, TextCulture culture) {
    std::u32string codePoints = Decode(str);
    if (!codePoints.empty()) codePoints[0] = MapCase(codePoints[0], true, CultureLocale(culture));
    return Encode(codePoints);
}

// Drops the text between tags but keeps the tags: "a[x]b[y]c" with "[" and "]" gives "a[]b[]c".
// Scanning from the right pairs an end tag with the nearest start tag before it, so "[a[b]c]"
// becomes "[a[]".
std::string RemoveBetween(std::string_view source, std::string_view startTag, std::string_view endTag) {
    // Two empty tags match the empty text everywhere: nothing changes.
    if (startTag.empty() && endTag.empty()) return std::string(source);
    struct Span { size_t begin, end; };
    std::vector<Span> matches;  // right to left
    // Each match moves limit left by at least the length of both tags, which ends the loop; two
    // empty tags would never move it, hence the early return above.
    for (size_t limit = source.size(); limit >= endTag.size();) {
        const size_t end = source.rfind(endTag, limit - endTag.size());
        // The second test keeps the subtraction on the next line from wrapping below zero.
        if (end == std::string_view::npos || end < startTag.size()) break;
        const size_t start = source.rfind(startTag, end - startTag.size());
        if (start == std::string_view::npos) break;
        matches.push_back({start, end + endTag.size()});
        limit = start;
    }
    std::string result;
    size_t copied = 0;
    // Matches were collected from the right, so walking them in reverse copies the source in
    // reading order.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        result.append(source.substr(copied, it->begin - copied)).append(startTag).append(endTag);
        copied = it->end;
    }
    return result.append(source.substr(copied));
}

// Falls back to the current time for empty text, stray characters, a number beyond 64 bits or a
// tick count past year 9999, so a caller cannot tell a fallback from a stored moment.
DateTime ToBinaryUniversalDateTime(std::string_view str) {
    int64_t binary = 0;
    auto [end, error] = std::from_chars(str.data(), str.data() + str.size(), binary);
    if (str.empty() || error != std::errc() || end != str.data() + str.size()) return DateTimeExtension::UtcNow();
    return DateTimeExtension::FromUniversalBinary(binary).value_or(DateTimeExtension::UtcNow());
}

}  // namespace Kestra::StringExtensions
