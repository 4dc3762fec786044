#pragma once
// The player's language. The numbers are fixed, so that a stored language keeps its meaning.
#include <optional>
#include <string>
#include <string_view>

namespace Kestra::Localization {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// The member's name ("Vietnamese"), as texts and sheet columns write a language; the number for a
// value outside the enumeration.
std::string ToString(SystemLanguage language);
// The language whose member name is exactly `name`.
std::optional<SystemLanguage> SystemLanguageNamed(std::string_view name);
// A language chosen by a person (a command line's --lang): a two-letter ISO 639-1 code ("vi") or
// a member name, in any letter case.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);

}  // namespace Kestra::Localization
