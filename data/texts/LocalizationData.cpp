/*
 * Binds the columns of a localization sheet to the string members of a row. One constant table
 * pairs each column name with a member pointer; Register hands the pairs to the sheet registry and
 * Property searches them, so a pair added to the table reaches both.
 */
#include "data/texts/LocalizationData.h"

#include "data/sheet/RSDRegistry.h"

#include <array>
#include <utility>

namespace Kestra::Localization {
namespace {

using Member = std::string LocalizationData::*;

// In column order; the sheet registration and the lookup by name share it.
constexpr std::array<std::pair<std::string_view, Member>, 11> Properties{{
    {"Id", &LocalizationData::Id},
    {"English", &LocalizationData::English},
    {"Vietnamese", &LocalizationData::Vietnamese},
    {"Indonesian", &LocalizationData::Indonesian},
    {"Spanish", &LocalizationData::Spanish},
    {"Russian", &LocalizationData::Russian},
    {"Chinese", &LocalizationData::Chinese},
    {"Portuguese", &LocalizationData::Portuguese},
    {"Thai", &LocalizationData::Thai},
    {"Afrikaans", &LocalizationData::Afrikaans},
    {"Korean", &LocalizationData::Korean},
}};

}  // namespace

void LocalizationData::Register() {
    auto row = Sheet::RSDRegistry::Register<LocalizationData>("Kestra.Localization.LocalizationData");
    for (const auto& [name, member] : Properties) row.Field(std::string(name), member);
}

const std::string* LocalizationData::Property(std::string_view name) const {
    // The match is exact and case-sensitive: "English" finds its member, "english" gives null. The
    // pointer returned refers into this row and is valid only while the row lives.
    for (const auto& [property, member] : Properties)
        if (property == name) return &(this->*member);
    return nullptr;
}

std::string LocalizationData::ToString() const {
    return "Id: " + Id + ", English: " + English + ", Vietnamese: " + Vietnamese;
}

}  // namespace Kestra::Localization
