/*
 * Satisfies the localization contract without storing anything, so callers need no null check for
 * the service.
 */
#pragma once
// The localization service of a game without texts: English, no holders, empty texts.
#include "framework/localization/ILocalizationService.h"

namespace Kestra::Localization {

class NullLocalizationService final : public ILocalizationService {
public:
    SystemLanguage CurrentLanguage() const override { return SystemLanguage::English; }
    // OnLocalizing is not called here, so a holder keeps whatever it shows.
    void Register(ILocalizable&) override {}
    void Unregister(ILocalizable&) override {}
    void SetLanguage(SystemLanguage) override {}
    // False even for English, although CurrentLanguage answers English.
    bool SupportLanguage(SystemLanguage) const override { return false; }
    void ApplyCurrentLanguage() override {}
    std::string GetLocalizedString(std::string_view) const override { return {}; }
    // The parameters are ignored.
    std::string GetLocalizedString(std::string_view, const FormatParameters&) const override { return {}; }
    std::vector<std::string> TextIds() const override { return {}; }
    void ClearListeners() override {}
};

}  // namespace Kestra::Localization
