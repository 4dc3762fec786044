/*
 * Each modifier builds a new string from its input and its own fields and leaves both unchanged.
 */
#include "data/texts/BaseStringModifier.h"

#include "data/extensions/StringExtensions.h"

namespace Kestra::Strings {

std::string AppendModifier::Processing(std::string_view str) const { return std::string(str) + _text; }

std::string PrefixModifier::Processing(std::string_view str) const { return _prefix + std::string(str); }

std::string UpperCaseModifier::Processing(std::string_view str) const {
    return StringExtensions::ToUpper(str, _invariant ? TextCulture::Invariant : TextCulture::Current);
}

std::string TitleCaseModifier::Processing(std::string_view str) const { return StringExtensions::ToTitleCase(str); }

std::string FirstCharUpperModifier::Processing(std::string_view str) const {
    // Lowering comes first, as it would otherwise undo the capital. It is culture-independent,
    // while the capital follows the current culture.
    return StringExtensions::UpperFirst(StringExtensions::ToLower(str, TextCulture::Invariant), TextCulture::Current);
}

}  // namespace Kestra::Strings
