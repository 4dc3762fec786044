#pragma once
// A pseudo-language made from English, so layout problems show without a translator: every
// letter accented, the text 40% longer and in brackets. Format items ({0}) and rich-text tags
// (<b>) are kept as they are.
#include "framework/localization/ILocalizationService.h"

#include <memory>
#include <string>
#include <string_view>

namespace Kestra::Localization {

// The language code that selects it ("pseudo").
inline constexpr std::string_view kPseudoLanguage = "pseudo";

std::string Pseudolocalize(std::string_view english);

// Answers with its English service's texts, pseudolocalized; everything else it forwards.
class PseudoLocalizationService final : public ILocalizationService {
public:
    explicit PseudoLocalizationService(std::unique_ptr<ILocalizationService> english);

    SystemLanguage CurrentLanguage() const override { return _english->CurrentLanguage(); }
    // Holders read their texts from the registered service, this one.
    void Register(ILocalizable& holder) override { _english->Register(holder); }
    void Unregister(ILocalizable& holder) override { _english->Unregister(holder); }
    void SetLanguage(SystemLanguage language) override { _english->SetLanguage(language); }
    bool SupportLanguage(SystemLanguage language) const override { return _english->SupportLanguage(language); }
    void ApplyCurrentLanguage() override { _english->ApplyCurrentLanguage(); }
    std::string GetLocalizedString(std::string_view id) const override;
    std::string GetLocalizedString(std::string_view id, const FormatParameters& parameters) const override;
    void ClearListeners() override { _english->ClearListeners(); }
    std::vector<std::string> TextIds() const override { return _english->TextIds(); }

private:
    std::unique_ptr<ILocalizationService> _english;
};

}  // namespace Kestra::Localization
