/*
 * Expands composite format strings in one pass from left to right. CompositeFormat copies literal
 * text and, at an opening brace, has ReadItem parse the item and move the shared position past its
 * closing brace. The chosen parameter is then turned into text according to its own type and
 * padded by Align. Malformed text, an index without a parameter or an unsuitable format throws
 * CompositeFormatError, so a partial result is not returned.
 */
#include "data/texts/CompositeFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace Kestra::Localization {
namespace {

// The longest precision a numeric format takes; more is a mistake in the text, not a wish.
constexpr int kMaxPrecision = 99;
// The widest alignment honoured, so a typo cannot ask for megabytes of padding.
constexpr int kMaxAlignment = 1000;

struct Item {
    size_t index = 0;
    int alignment = 0;
    // A view into the format string, so an item must not outlive that text.
    std::string_view format;
};

[[noreturn]] void Fail(std::string_view what, size_t position) {
    throw CompositeFormatError(fmt::format("{} at character {}", what, position));
}

// Reads a decimal integer at `at` and moves `at` past it. On failure, which includes a value too
// large for int, `at` stays where it was. from_chars takes a minus sign but neither a plus sign
// nor leading spaces, so callers check the sign and skip spaces themselves.
std::optional<int> ReadInt(std::string_view text, size_t& at) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + at) return std::nullopt;
    at = static_cast<size_t>(end - text.data());
    return value;
}

void SkipSpaces(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
}

// Reads one item from just after its '{' up to and including its '}'.
Item ReadItem(std::string_view text, size_t& at) {
    // `at` is already past the brace; one back is the brace itself, which the error messages point
    // to.
    const size_t start = at - 1;
    Item item;
    std::optional<int> index = ReadInt(text, at);
    if (!index || *index < 0) Fail("a format item without an index", start);
    item.index = static_cast<size_t>(*index);
    SkipSpaces(text, at);
    if (at < text.size() && text[at] == ',') {
        ++at;
        SkipSpaces(text, at);
        std::optional<int> alignment = ReadInt(text, at);
        if (!alignment || std::abs(*alignment) > kMaxAlignment) Fail("a format item with a bad alignment", start);
        item.alignment = *alignment;
        SkipSpaces(text, at);
    }
    if (at < text.size() && text[at] == ':') {
        // The format runs up to the next brace of either kind. Stopping at '{' as well makes
        // "{0:D{1}" fail below as unclosed instead of taking the second item into the format.
        const size_t formatStart = ++at;
        while (at < text.size() && text[at] != '}' && text[at] != '{') ++at;
        item.format = text.substr(formatStart, at - formatStart);
    }
    if (at >= text.size() || text[at] != '}') Fail("an unclosed format item", start);
    ++at;
    return item;
}

// "-1234567.5" → "-1,234,567.5": commas every three digits of the whole part.
std::string GroupThousands(std::string_view number) {
    const size_t sign = !number.empty() && number[0] == '-' ? 1 : 0;
    // Without a point, find gives npos, which min turns into the full length.
    const size_t wholeEnd = std::min(number.find('.'), number.size());
    std::string grouped(number.substr(0, sign));
    for (size_t at = sign; at < wholeEnd; ++at) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: in 1234567 before the 2 (6 left) and the 5 (3 left). The test against `sign`
        // keeps 123 from starting with a comma.
        if (at > sign && (wholeEnd - at) % 3 == 0) grouped += ',';
        grouped += number[at];
    }
    grouped += number.substr(wholeEnd);
    return grouped;
}

std::string Fraction(int precision) { return precision > 0 ? "." + std::string(static_cast<size_t>(precision), '0') : ""; }

// A format's letter and its precision; kind 0 for an empty format.
struct Spec {
    char kind = 0;
    std::optional<int> precision;
};

Spec ReadSpec(std::string_view format) {
    Spec spec;
    if (format.empty()) return spec;
    spec.kind = format[0];
    if (format.size() > 1) {
        size_t at = 1;
        std::optional<int> precision = ReadInt(format, at);
        // The precision must be all that follows the letter: "N2" gives 2, while "N2x", "N-1" and
        // "N100" throw. A lone letter leaves it unset, so that the formatting code can choose the
        // default.
        if (!precision || at != format.size() || *precision < 0 || *precision > kMaxPrecision)
            throw CompositeFormatError(fmt::format("the format \"{}\" is not one of D, N, F or X with a precision", format));
        spec.precision = precision;
    }
    return spec;
}

[[noreturn]] void Unsupported(std::string_view format, std::string_view type) {
    throw CompositeFormatError(fmt::format("the format \"{}\" does not apply to {}", format, type));
}

std::string FormatNumber(long long value, std::string_view format) {
    const Spec spec = ReadSpec(format);
    const int digits = spec.precision.value_or(0);
    switch (spec.kind) {
    case 0: return fmt::format("{}", value);
    case 'D':
    case 'd': {
        // Negating as unsigned also works for the smallest long long, whose magnitude does not fit
        // the signed type. The sign is written separately so that the padding counts digits only:
        // -7 with D3 gives -007.
        const auto magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        return fmt::format("{}{:0{}}", value < 0 ? "-" : "", magnitude, digits);
    }
    // Negative numbers show their 64-bit two's complement.
    case 'X': return fmt::format("{:0{}X}", static_cast<uint64_t>(value), digits);
    case 'x': return fmt::format("{:0{}x}", static_cast<uint64_t>(value), digits);
    // Whole numbers keep every digit: no detour through a double.
    case 'N':
    // The zeros can be added before grouping because GroupThousands leaves everything from the
    // point on alone: 1234 with N1 becomes 1234.0, then 1,234.0.
    case 'n': return GroupThousands(fmt::format("{}", value) + Fraction(spec.precision.value_or(2)));
    case 'F':
    case 'f': return fmt::format("{}", value) + Fraction(spec.precision.value_or(2));
    default: Unsupported(format, "a whole number");
    }
}

std::string FormatNumber(double value, std::string_view format) {
    const Spec spec = ReadSpec(format);
    const int digits = spec.precision.value_or(2);
    switch (spec.kind) {
    // Without a format, fmt writes the shortest text that reads back as the same double, so 0.1
    // stays 0.1 and the default of two places does not apply.
    case 0: return fmt::format("{}", value);
    case 'N':
    case 'n': return GroupThousands(fmt::format("{:.{}f}", value, digits));
    case 'F':
    case 'f': return fmt::format("{:.{}f}", value, digits);
    default: Unsupported(format, "a number with a fraction");
    }
}

std::string FormatParameterAs(const FormatParameter& parameter, std::string_view format) {
    return std::visit(
        [format](const auto& value) -> std::string {
            // Text does not reach ReadSpec, so even a malformed format is accepted with it.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) return value;
            else return FormatNumber(value, format);
        },
        parameter);
}

std::string Align(std::string text, int alignment) {
    // Characters, not bytes: every byte that does not continue a UTF-8 sequence starts one.
    const auto length = static_cast<int>(std::ranges::count_if(text, [](char b) { return (b & 0xC0) != 0x80; }));
    const int width = std::abs(alignment);
    // Text that is already wide enough is returned whole, not cut. An alignment of 0, the value
    // when none was written, ends here too.
    if (length >= width) return text;
    const std::string padding(static_cast<size_t>(width - length), ' ');
    return alignment > 0 ? padding + text : text + padding;
}

}  // namespace

std::string CompositeFormat(std::string_view format, const FormatParameters& parameters) {
    std::string out;
    out.reserve(format.size());
    for (size_t at = 0; at < format.size();) {
        const char c = format[at];
        const bool doubled = at + 1 < format.size() && format[at + 1] == c;
        // Doubled braces are tested before an item is opened, so "{{0}}" gives {0}. With 7 as
        // parameter, "{{{0}}}" gives {7}: two braces make a literal one, the third opens the item,
        // the item takes the first closing brace and the last two make a literal one.
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            at += 2;
        } else if (c == '{') {
            ++at;
            const Item item = ReadItem(format, at);
            if (item.index >= parameters.size())
                throw CompositeFormatError(
                    fmt::format("the item {{{}}} has no parameter (there are {})", item.index, parameters.size()));
            out += Align(FormatParameterAs(parameters[item.index], item.format), item.alignment);
        } else if (c == '}') {
            Fail("a '}' without its '{'", at);
        } else {
            out += c;
            ++at;
        }
    }
    return out;
}

}  // namespace Kestra::Localization
