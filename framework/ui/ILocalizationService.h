#pragma once
// The part of the localization contract that view presenters use: they register as text holders
// while shown and look texts up by id. The localization service itself lives with the texts; this
// header stands in for its interface until that lands, with the same names and signatures, so
// the presenters only change their include.
#include "framework/services/ServiceLocator.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kestra::Localization {

enum class SystemLanguage { English = 10 };

// One parameter of a composite format text such as "{0} coins": a number or a text.
using FormatParameter = std::variant<long long, double, std::string>;
using FormatParameters = std::vector<FormatParameter>;

// A text holder that the service refreshes at registration and at every language change.
class ILocalizable {
public:
    virtual ~ILocalizable() = default;
    virtual void OnLocalizing(SystemLanguage language) = 0;
};

class ILocalizationService : public Services::IService {
public:
    virtual void Register(ILocalizable& holder) = 0;
    virtual void Unregister(ILocalizable& holder) = 0;
    virtual std::string GetLocalizedString(std::string_view id) const = 0;
    virtual std::string GetLocalizedString(std::string_view id, const FormatParameters& parameters) const = 0;
};

// Stands in while no localization service is registered: no holders, empty texts.
class NullLocalizationService final : public ILocalizationService {
public:
    void Register(ILocalizable&) override {}
    void Unregister(ILocalizable&) override {}
    std::string GetLocalizedString(std::string_view) const override { return {}; }
    std::string GetLocalizedString(std::string_view, const FormatParameters&) const override { return {}; }
};

}  // namespace Kestra::Localization
