#pragma once
// Texts by id in the player's language, and the holders refreshed when it changes. Registered in
// the service locator. The contract lives with the framework, whose presenters use it; the data
// library's LocalizationService implements it.
#include "framework/localization/ILocalizable.h"
#include "framework/localization/SystemLanguage.h"
#include "framework/services/ServiceLocator.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kestra::Localization {

// One parameter of a composite format text such as "{0} coins": a number or a text.
using FormatParameter = std::variant<long long, double, std::string>;
using FormatParameters = std::vector<FormatParameter>;

class ILocalizationService : public Services::IService {
public:
    virtual SystemLanguage CurrentLanguage() const = 0;
    // Refreshes the holder at once. A holder unregisters before it is destroyed; one that does not
    // is skipped from then on.
    virtual void Register(ILocalizable& holder) = 0;
    // Removes the holder's first registration; a holder that is not registered changes nothing.
    virtual void Unregister(ILocalizable& holder) = 0;
    // Makes the language current and refreshes every registered holder in registration order.
    virtual void SetLanguage(SystemLanguage language) = 0;
    // Whether the texts include that language.
    virtual bool SupportLanguage(SystemLanguage language) const = 0;
    virtual void ApplyCurrentLanguage() = 0;
    // The text of `id` in the current language, or a placeholder naming what is missing.
    virtual std::string GetLocalizedString(std::string_view id) const = 0;
    // The same text with its {0}, {1}, ... filled from `parameters`.
    virtual std::string GetLocalizedString(std::string_view id, const FormatParameters& parameters) const = 0;
    virtual void ClearListeners() = 0;
    // The ids that have a text in the current language.
    virtual std::vector<std::string> TextIds() const = 0;
};

}  // namespace Kestra::Localization
