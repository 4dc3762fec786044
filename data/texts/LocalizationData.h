#pragma once
// One row of the localization sheet: a text id and the text in each language that has a column.
#include "data/sheet/RSDObject.h"

#include <string>
#include <string_view>

namespace Kestra::Localization {

class LocalizationData : public Sheet::RSDObject {
public:
    std::string Id;
    std::string English;
    std::string Vietnamese;
    std::string Indonesian;
    std::string Spanish;
    std::string Russian;
    std::string Chinese;
    std::string Portuguese;
    std::string Thai;
    std::string Afrikaans;
    std::string Korean;

    // Registers the row class as "Kestra.Localization.LocalizationData" for sheets to name.
    static void Register();

    // The text property named `name` ("Vietnamese"), or null when the class has none of that name.
    const std::string* Property(std::string_view name) const;

    std::string ToString() const;
};

}  // namespace Kestra::Localization
