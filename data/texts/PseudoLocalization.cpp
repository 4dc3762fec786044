/*
 * Makes English text look translated while keeping it readable: letters get accents, brackets mark
 * both ends and padding adds length. Pseudolocalize decodes the text into code points, rewrites
 * them and encodes the result again. PseudoLocalizationService passes lookups to the service it
 * owns and rewrites the answer, after any parameters have been filled in.
 */
#include "data/texts/PseudoLocalization.h"

#include <utf8.h>

#include <cmath>
#include <iterator>
#include <map>

namespace Kestra::Localization {
namespace {

const std::map<char32_t, char32_t>& Accents() {
    static const std::map<char32_t, char32_t> accents = {
        {U'a', U'á'}, {U'b', U'ƀ'}, {U'c', U'ç'}, {U'd', U'ď'}, {U'e', U'é'}, {U'g', U'ğ'}, {U'h', U'ĥ'},
        {U'i', U'í'}, {U'j', U'ĵ'}, {U'k', U'ķ'}, {U'l', U'ĺ'}, {U'n', U'ñ'}, {U'o', U'ö'}, {U'r', U'ŕ'},
        {U's', U'š'}, {U't', U'ţ'}, {U'u', U'ü'}, {U'w', U'ŵ'}, {U'y', U'ý'}, {U'z', U'ž'}, {U'A', U'Å'},
        {U'C', U'Ç'}, {U'D', U'Ď'}, {U'E', U'É'}, {U'G', U'Ğ'}, {U'H', U'Ĥ'}, {U'I', U'Î'}, {U'L', U'Ĺ'},
        {U'N', U'Ñ'}, {U'O', U'Ø'}, {U'R', U'Ŕ'}, {U'S', U'Š'}, {U'T', U'Ţ'}, {U'U', U'Ü'}, {U'W', U'Ŵ'},
        {U'Y', U'Ý'}, {U'Z', U'Ž'},
    };
    return accents;
}

// Appended to make the text longer; accented too, so the font's coverage is tried.
constexpr std::u32string_view kPadding = U"ĺöŕéɱ íƥšüɱ ďöĺöŕ šíţ áɱéţ ";

}  // namespace

std::string Pseudolocalize(std::string_view english) {
    std::string valid;
    // Broken sequences are replaced first because utf8to32 throws on invalid UTF-8.
    utf8::replace_invalid(english.begin(), english.end(), std::back_inserter(valid));
    std::u32string text;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(text));
    std::u32string out = U"[";
    size_t visible = 0;
    char32_t closing = 0;  // the end of a format item or tag being copied
    for (char32_t c : text) {
        if (closing) {
            out += c;
            if (c == closing) closing = 0;
            continue;
        }
        // Setting `closing` before the letter is chosen copies the opening character unchanged and
        // leaves it out of the count. If the end never comes, the rest of the text is copied as it
        // is.
        if (c == U'{' || c == U'<') closing = c == U'{' ? U'}' : U'>';
        auto accent = Accents().find(c);
        out += closing || accent == Accents().end() ? c : accent->second;
        if (!closing && c != U'\n') ++visible;
    }
    // The brackets count towards the 40%.
    const size_t extra = static_cast<size_t>(std::lround(visible * 0.4));
    // Ten visible characters give 4 extra: two brackets, the space and one padding character,
    // hence the 3 in the loop. Up to six characters give at most 2, which the brackets already
    // cover.
    if (extra > 2) {
        out += U' ';
        for (size_t i = 0; i + 3 < extra; ++i) out += kPadding[i % kPadding.size()];
    }
    out += U']';
    std::string utf8;
    utf8::utf32to8(out.begin(), out.end(), std::back_inserter(utf8));
    return utf8;
}

PseudoLocalizationService::PseudoLocalizationService(std::unique_ptr<ILocalizationService> english)
    : _english(std::move(english)) {}

std::string PseudoLocalizationService::GetLocalizedString(std::string_view id) const {
    return Pseudolocalize(_english->GetLocalizedString(id));
}

std::string PseudoLocalizationService::GetLocalizedString(std::string_view id,
                                                          const FormatParameters& parameters) const {
    return Pseudolocalize(_english->GetLocalizedString(id, parameters));
}

}  // namespace Kestra::Localization
