/*
 * Turns a setting's stored text into a number or a boolean. The typed accessors go through Read,
 * which hands the text to Parse and falls back to the type's zero value when Parse returns
 * nothing. No result is kept, so the text is parsed, and a warning logged, again at each call.
 */
#include "data/services/ConfigValue.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace Kestra::RemoteConfig {
namespace {

std::string_view Trimmed(std::string_view text) {
    // std::isspace needs an unsigned char value; a negative char, such as a UTF-8 byte, would be
    // undefined behaviour.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

template <class T>
std::optional<T> Parse(std::string_view text) {
    text = Trimmed(text);
    if constexpr (std::is_same_v<T, bool>) {
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
        return std::nullopt;
    } else {
        // std::from_chars takes a leading minus but no plus, so "+5" must lose its sign to read as
        // 5.
        if (text.starts_with('+')) text.remove_prefix(1);
        T value{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: as an integer, "1.5" stops at the dot and is refused.
        // "3000000000" is out of range for int32_t, so Int gives 0 while Long reads it.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

}  // namespace

template <class T>
T GoogleSheetConfigValue::Read(const char* typeName) const {
    if (!paramValue) {
        Engine::Log::Warning("[GoogleSheetConfigValue] '{0}' has no value; read as {1} it is the default", paramKey,
                             typeName);
        return T{};
    }
    if (std::optional<T> value = Parse<T>(*paramValue)) return *value;
    Engine::Log::Warning("[GoogleSheetConfigValue] '{0}': '{1}' is not a {2}; read as the default", paramKey,
                         *paramValue, typeName);
    return T{};
}

float GoogleSheetConfigValue::Float() const { return Read<float>("float"); }
double GoogleSheetConfigValue::Double() const { return Read<double>("double"); }
int32_t GoogleSheetConfigValue::Int() const { return Read<int32_t>("32-bit integer"); }
int64_t GoogleSheetConfigValue::Long() const { return Read<int64_t>("64-bit integer"); }
bool GoogleSheetConfigValue::Boolean() const { return Read<bool>("boolean"); }

}  // namespace Kestra::RemoteConfig
