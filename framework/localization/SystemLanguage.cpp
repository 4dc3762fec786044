/*
 * Converts languages to and from text through one constant table, whose row order matches the
 * enumeration's numbers. Writing a name indexes the table directly, while both ways of reading
 * scan it from the top and return nothing when no row fits.
 */
#include "framework/localization/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Kestra::Localization {
namespace {

struct LanguageName {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;  // empty when ISO 639-1 has none for it
};

using enum SystemLanguage;
// A new language needs a row at the position of its number and a larger array size; Vietnamese =
// 39 is row 39, counted from 0.
constexpr std::array<LanguageName, 43> Languages{{
    {Afrikaans, "Afrikaans", "af"},   {Arabic, "Arabic", "ar"},
    {Basque, "Basque", "eu"},         {Belarusian, "Belarusian", "be"},
    {Bulgarian, "Bulgarian", "bg"},   {Catalan, "Catalan", "ca"},
    {Chinese, "Chinese", "zh"},       {Czech, "Czech", "cs"},
    {Danish, "Danish", "da"},         {Dutch, "Dutch", "nl"},
    {English, "English", "en"},       {Estonian, "Estonian", "et"},
    {Faroese, "Faroese", "fo"},       {Finnish, "Finnish", "fi"},
    {French, "French", "fr"},         {German, "German", "de"},
    {Greek, "Greek", "el"},           {Hebrew, "Hebrew", "he"},
    {Hungarian, "Hungarian", "hu"},   {Icelandic, "Icelandic", "is"},
    {Indonesian, "Indonesian", "id"}, {Italian, "Italian", "it"},
    {Japanese, "Japanese", "ja"},     {Korean, "Korean", "ko"},
    {Latvian, "Latvian", "lv"},       {Lithuanian, "Lithuanian", "lt"},
    {Norwegian, "Norwegian", "no"},   {Polish, "Polish", "pl"},
    {Portuguese, "Portuguese", "pt"}, {Romanian, "Romanian", "ro"},
    {Russian, "Russian", "ru"},       {SerboCroatian, "SerboCroatian", "sh"},
    {Slovak, "Slovak", "sk"},         {Slovenian, "Slovenian", "sl"},
    {Spanish, "Spanish", "es"},       {Swedish, "Swedish", "sv"},
    {Thai, "Thai", "th"},             {Turkish, "Turkish", "tr"},
    {Ukrainian, "Ukrainian", "uk"},   {Vietnamese, "Vietnamese", "vi"},
    {ChineseSimplified, "ChineseSimplified", ""},
    {ChineseTraditional, "ChineseTraditional", ""},
    {Unknown, "Unknown", ""},
}};
// ToString looks names up by value.
static_assert([] {
    for (size_t i = 0; i < Languages.size(); ++i)
        if (static_cast<size_t>(Languages[i].language) != i) return false;
    return true;
}());

// Views of different lengths are unequal. The characters pass as unsigned char because tolower is
// undefined for negative values other than EOF.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

}  // namespace

// Vietnamese gives "Vietnamese", and a value of 50 gives "50". A negative value turns into a huge
// index, so it also falls through to the number.
std::string ToString(SystemLanguage language) {
    auto index = static_cast<size_t>(language);
    if (index < Languages.size()) return std::string(Languages[index].name);
    return std::to_string(static_cast<int>(language));
}

// Case matters here: "Vietnamese" is found, "vietnamese" and "vi" are not.
std::optional<SystemLanguage> SystemLanguageNamed(std::string_view name) {
    for (const LanguageName& entry : Languages)
        if (entry.name == name) return entry.language;
    return std::nullopt;
}

// "VI" and "vietnamese" both give Vietnamese. A row without a code can be chosen by its name only,
// so "zh" gives Chinese and ChineseSimplified has to be written out.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    for (const LanguageName& entry : Languages)
        if ((!entry.code.empty() && EqualIgnoringCase(entry.code, text)) || EqualIgnoringCase(entry.name, text))
            return entry.language;
    return std::nullopt;
}

}  // namespace Kestra::Localization
