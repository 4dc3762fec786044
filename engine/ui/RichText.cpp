/*
 * Splits marked-up UTF-8 text into runs of equal style and colour. ParseRichText() decodes the
 * text, scans for '<' and '>' pairs and offers what lies between to Parser, which keeps the open
 * tags on stacks. A pair that Parser turns down stays in the pending literal stretch, and an
 * accepted one flushes that stretch first. The value parsers report failure as an empty optional,
 * which makes their tag plain text.
 */
#include "engine/ui/RichText.h"

#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace Engine {
namespace {

// Names match exactly, so "Red" is not a colour.
std::optional<Color> NamedColor(std::string_view name) {
    static const std::pair<std::string_view, Color> names[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [n, c] : names)
        if (n == name) return c;
    return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view value) {
    if (value.empty() || value[0] != '#') return NamedColor(value);
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour: #FF8000 becomes about (1, 0.5, 0,
    // 1).
    unsigned channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < value.size() / 2; ++i) {
        auto [end, error] = std::from_chars(value.data() + i * 2, value.data() + i * 2 + 2, channels[i], 16);
        // The end check catches a half-read pair: "1G" parses as 1 without an error but stops one
        // character early.
        if (error != std::errc() || end != value.data() + i * 2 + 2) return std::nullopt;
    }
    return Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

std::optional<float> ParseSize(std::string_view value, float base) {
    // With a base of 20, "150%" gives 30 and "12" gives 12. A lone "%" leaves nothing to parse and
    // fails.
    bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    float number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Trailing characters, zero and negative sizes are refused; the negated comparison also
    // refuses NaN.
    if (error != std::errc() || end != value.data() + value.size() || !(number > 0)) return std::nullopt;
    return percent ? base * number / 100 : number;
}

// The markup state while parsing: a stack per tag kind, so closing tags restore what was before.
class Parser {
public:
    // The base size sits at the bottom of the size stack and is never popped, so Append() can read
    // back() without a check.
    Parser(const FontStyle& base) : _base(base), _sizes{base.size} {}

    // Applies a tag's text (between '<' and '>'); false when it is not a known, well-formed tag.
    bool Apply(std::string_view tag) {
        if (tag == "b") return ++_bold, true;
        // A closing tag with nothing open returns false and so shows as text.
        if (tag == "/b") return Pop(_bold);
        if (tag == "/color") return PopStack(_colors);
        if (tag == "/size") return _sizes.size() > 1 ? (_sizes.pop_back(), true) : false;
        if (tag.starts_with("color=")) {
            auto color = ParseColor(tag.substr(6));
            // The push happens only after a successful parse, so a refused tag leaves the state
            // untouched.
            return color && (_colors.push_back(*color), true);
        }
        if (tag.starts_with("size=")) {
            auto size = ParseSize(tag.substr(5), _base.size);
            return size && (_sizes.push_back(*size), true);
        }
        return false;
    }

    void Append(std::u32string_view text, std::vector<TextRun>& runs) const {
        if (text.empty()) return;
        // Bold tags can only add to the base: a bold label stays bold after its tags close.
        FontStyle style{_sizes.back(), _base.bold || _bold > 0};
        std::optional<Color> color = _colors.empty() ? std::nullopt : std::optional<Color>(_colors.back());
        // Tags that cancel out must not split the text: "a<b></b>c" yields the single run "ac".
        if (!runs.empty() && runs.back().style == style && runs.back().color == color)
            runs.back().text.append(text);
        else
            runs.push_back({std::u32string(text), style, color});
    }

private:
    static bool Pop(int& depth) { return depth > 0 ? (--depth, true) : false; }
    template <class T>
    static bool PopStack(std::vector<T>& stack) {
        return !stack.empty() ? (stack.pop_back(), true) : false;
    }

    FontStyle _base;
    int _bold = 0;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
};

std::string AsciiTag(std::u32string_view tag) {
    std::string ascii;
    for (char32_t c : tag) {
        // An empty result means "not a tag" to the caller, so one character outside the range
        // turns the whole candidate into text.
        if (c > 0x7e) return {};
        ascii.push_back(static_cast<char>(c));
    }
    return ascii;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::string valid;
    // The repair has to come first, because utf8to32 throws on invalid input.
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
    std::u32string decoded;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(decoded));
    return decoded;
}

size_t CodePointCount(std::string_view utf8) { return DecodeUtf8(utf8).size(); }

std::vector<TextRun> ParseRichText(std::string_view utf8, const FontStyle& base, bool rich) {
    std::u32string text = DecodeUtf8(utf8);
    std::vector<TextRun> runs;
    Parser parser(base);
    if (!rich) {
        parser.Append(text, runs);
        return runs;
    }
    size_t literalStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'<') continue;
        size_t close = text.find(U'>', i + 1);
        // With no '>' left, no later '<' can form a tag either, so the rest is literal.
        if (close == std::u32string::npos) break;
        std::string tag = AsciiTag(std::u32string_view(text).substr(i + 1, close - i - 1));
        // The literal text before the tag takes the style from before it.
        std::u32string_view before = std::u32string_view(text).substr(literalStart, i - literalStart);
        // Apply() both checks the tag and changes the state, so the old state is copied beforehand
        // to style the text in front.
        Parser snapshot = parser;
        // After a refusal the scan resumes right behind this '<', not behind the '>'. In "1 < 2
        // <b>x</b>" the first candidate " 2 <b" fails, and the second '<' still opens the bold
        // tag.
        if (tag.empty() || !parser.Apply(tag)) continue;
        snapshot.Append(before, runs);
        literalStart = close + 1;
        i = close;
    }
    parser.Append(std::u32string_view(text).substr(literalStart), runs);
    return runs;
}

}  // namespace Engine
