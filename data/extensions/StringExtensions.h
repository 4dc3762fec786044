#pragma once
// Text operations. Case changes work on UTF-8 code points with one-to-one mappings, either in the
// current culture (the process's UTF-8 locale) or culture-independent.
#include "data/extensions/DateTimeExtension.h"

#include <string>
#include <string_view>

namespace Kestra {

enum class TextCulture { Current, Invariant };

namespace StringExtensions {

bool IsNotNullOrEmpty(std::string_view str);
std::string ToUpper(std::string_view str, TextCulture culture = TextCulture::Current);
std::string ToLower(std::string_view str, TextCulture culture = TextCulture::Current);
// Lower case, then a capital at the start of every word.
std::string ToTitleCase(std::string_view title);
// `str` with its first code point upper-cased; the rest is left as it is.
std::string UpperFirst(std::string_view str, TextCulture culture = TextCulture::Current);
// Every startTag, shortest text, endTag (matched from the right) becomes startTag + endTag.
std::string RemoveBetween(std::string_view source, std::string_view startTag, std::string_view endTag);
// The moment a ToUniversalBinaryString text encodes; the current UTC time for any other text.
DateTime ToBinaryUniversalDateTime(std::string_view str);

}  // namespace StringExtensions
}  // namespace Kestra
