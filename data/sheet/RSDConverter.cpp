/*
 * Converts cell text to field values under two rule sets that share the same parsers. Each Convert
 * settles empty cells first, then passes strings through unchanged, splits lists, and sends the
 * rest to the enum or scalar parsers. Those return none on failure, and Convert then chooses the
 * fallback and the error text. ConvertList calls back into the converter it was given, so list
 * elements follow the same rule set as single cells.
 */
#include "data/sheet/RSDConverter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace Kestra::Sheet {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // For " 12 " first is 1 and the last non-space is at 2, so two characters are taken from index
    // 1.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The characters are taken as unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

template <class N>
std::optional<N> ParseNumber(std::string_view text) {
    // A '+' is dropped below unless a '-' follows, so "+5" reads as 5 while "+-5" keeps its '+'
    // and fails.
    text = Trim(text);
    // from_chars reads no leading '+'.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a" stops at the 'a' and gives none, as does "12.5" for
    // an integer.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Parses in the wide type and then checks the narrow one's range: "40000" as Int16 reads as 40000,
// exceeds 32767 and gives none. The value stays in the wide type, matching what Empty produces.
// lowest() is used because min() of a floating type is its smallest positive normal value.
template <class Wide, class Narrow>
std::optional<RSDValue> ParseInRange(std::string_view text) {
    auto value = ParseNumber<Wide>(text);
    if (!value || *value < std::numeric_limits<Narrow>::lowest() || *value > std::numeric_limits<Narrow>::max())
        return std::nullopt;
    return RSDValue{*value};
}

std::optional<RSDValue> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return RSDValue{true};
    if (EqualsIgnoreCase(text, "false")) return RSDValue{false};
    return std::nullopt;
}

std::optional<RSDValue> ParseScalar(std::string_view text, RSDKind kind) {
    switch (kind) {
        case RSDKind::Bool: return ParseBool(text);
        case RSDKind::Int16: return ParseInRange<int64_t, int16_t>(text);
        case RSDKind::Int32: return ParseInRange<int64_t, int32_t>(text);
        case RSDKind::Int64: return ParseInRange<int64_t, int64_t>(text);
        // from_chars accepts no minus sign for unsigned types, so "-1" gives none instead of
        // wrapping round.
        case RSDKind::UInt16: return ParseInRange<uint64_t, uint16_t>(text);
        case RSDKind::UInt32: return ParseInRange<uint64_t, uint32_t>(text);
        case RSDKind::UInt64: return ParseInRange<uint64_t, uint64_t>(text);
        case RSDKind::Float: return ParseInRange<double, float>(text);
        case RSDKind::Double: return ParseInRange<double, double>(text);
        default: return std::nullopt;
    }
}

std::optional<RSDValue> EnumByName(std::string_view text, const RSDType& type) {
    for (const RSDEnumMember& member : type.members)
        if (EqualsIgnoreCase(member.name, text)) return RSDValue{member.value};
    return std::nullopt;
}

// The value an empty field holds: 0, false or the empty text.
RSDValue Empty(RSDKind kind) {
    // The alternative must match the one the parsers produce for that kind; signed integers and
    // enums share int64_t.
    switch (kind) {
        case RSDKind::String: return {std::string()};
        case RSDKind::Bool: return {false};
        case RSDKind::UInt16:
        case RSDKind::UInt32:
        case RSDKind::UInt64: return {uint64_t{0}};
        case RSDKind::Float:
        case RSDKind::Double: return {0.0};
        case RSDKind::List: return {std::vector<RSDValue>()};
        default: return {int64_t{0}};
    }
}

std::string Unreadable(std::string_view text, const RSDType& type) {
    if (type.kind == RSDKind::Enum) return "'" + std::string(text) + "' is not a member of " + type.name;
    return "cannot convert '" + std::string(text) + "' to " + type.name;
}

// Spaces are removed and the text split at ','; each piece converts as an element.
RSDConversion ConvertList(const IRSDConverter& converter, std::string_view text, const RSDType& type) {
    std::string compact(text);
    std::erase(compact, ' ');
    RSDConversion result{RSDValue{std::vector<RSDValue>()}, {}};
    auto& list = std::get<std::vector<RSDValue>>(result.value->data);
    // With integer elements, "1, x,3" becomes "1,x,3" and yields 1, 0 and 3 plus an error for 'x'.
    // A trailing comma adds one more empty piece, so "1," yields 1 and 0.
    for (size_t start = 0;;) {
        const size_t comma = compact.find(',', start);
        RSDConversion piece = converter.Convert(std::string_view(compact).substr(start, comma - start), *type.element);
        // Only the first error is kept, but conversion goes on, so later elements keep their
        // positions.
        if (result.error.empty()) result.error = std::move(piece.error);
        // An element without a value still takes a place in the list, holding its kind's empty
        // value.
        list.push_back(piece.value ? std::move(*piece.value) : Empty(type.element->kind));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return result;
}

}  // namespace

RSDConversion RSDConverterDefault::Convert(std::string_view value, const RSDType& type) const {
    if (value.empty()) {
        // Text and lists have no value; everything else its default.
        if (type.kind == RSDKind::String || type.kind == RSDKind::List) return {};
        return {Empty(type.kind), {}};
    }
    // Strings are returned before any trimming, so a cell's spaces survive.
    if (type.kind == RSDKind::String) return {RSDValue{std::string(value)}, {}};
    if (type.kind == RSDKind::List) return ConvertList(*this, value, type);
    std::optional<RSDValue> parsed = type.kind == RSDKind::Enum ? EnumByName(Trim(value), type) : ParseScalar(value, type.kind);
    // Names are tried first, then a plain number: "2" is stored as 2 even if no member has that
    // value.
    if (!parsed && type.kind == RSDKind::Enum) parsed = ParseInRange<int64_t, int64_t>(value);
    if (!parsed) return {Empty(type.kind), Unreadable(value, type)};
    return {std::move(parsed), {}};
}

RSDConversion RSDConverterAOT::Convert(std::string_view value, const RSDType& type) const {
    if (value.empty()) return {};
    if (type.kind == RSDKind::String) return {RSDValue{std::string(value)}, {}};
    if (type.kind == RSDKind::List) return ConvertList(*this, value, type);
    // Here the name is matched untrimmed and numbers are not accepted, so "2" gives no value and
    // an error unless a member has that name.
    if (type.kind == RSDKind::Enum) {
        std::optional<RSDValue> member = EnumByName(value, type);
        if (!member) return {std::nullopt, Unreadable(value, type)};
        return {std::move(member), {}};
    }
    std::optional<RSDValue> parsed = ParseScalar(value, type.kind);
    // Unlike an unknown enum member, an unreadable number or flag still carries a value, 0 or
    // false, beside its error.
    if (!parsed) return {Empty(type.kind), Unreadable(value, type)};
    return {std::move(parsed), {}};
}

}  // namespace Kestra::Sheet
