#pragma once
// The texts of a localization sheet, one table per language column, answered in the current
// language with placeholder texts for whatever is missing, so that a gap in the sheet shows on
// screen instead of failing.
#include "framework/localization/ILocalizationService.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kestra::Sheet {
class RSDAsset;
}

namespace Kestra::Localization {

class LocalizationData;

// A localization sheet that cannot be turned into tables: a column not named after a language, or
// a row whose id is missing or repeated.
class LocalizationSheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalizationService final : public ILocalizationService {
public:
    // Reads every sheet of the initialized asset as LocalizationData rows, taking the languages
    // from the column names its sheet description records (none recorded: no tables, and every
    // lookup answers with a placeholder). Throws LocalizationSheetError. Starts in English.
    explicit LocalizationService(const Sheet::RSDAsset& sheet);

    SystemLanguage CurrentLanguage() const override { return _currentLanguage; }
    void Register(ILocalizable& holder) override;
    void Unregister(ILocalizable& holder) override;
    // Holders registered or unregistered by a holder during the refresh take part from the next
    // language change on.
    void SetLanguage(SystemLanguage language) override;
    bool SupportLanguage(SystemLanguage language) const override;
    void ApplyCurrentLanguage() override { SetLanguage(_currentLanguage); }
    // Without a table for the current language: an error line, then the English text.
    std::string GetLocalizedString(std::string_view id) const override;
    // A text whose placeholders do not fit the parameters is logged and shown unformatted.
    std::string GetLocalizedString(std::string_view id, const FormatParameters& parameters) const override;
    void ClearListeners() override { _listeners.clear(); }
    // In the current language, or in English when the sheet lacks it (as the lookups fall back).
    std::vector<std::string> TextIds() const override;

    // Lookups in a given language. Without its table they answer "No Support " / "Not Support "
    // and log an error; the placeholders of the form without parameters name the current language
    // where the id or the whole table is missing.
    std::string GetLocalizedString(std::string_view id, SystemLanguage language) const;
    std::string GetLocalizedString(std::string_view id, SystemLanguage language,
                                   const FormatParameters& parameters) const;

private:
    struct Listener {
        ILocalizable* holder;
        Engine::Weak<const Engine::Trackable> lifetime;
    };
    // Id to text; an empty text is a missing one.
    using Table = std::map<std::string, std::string, std::less<>>;
    using Sheets = std::vector<std::vector<std::shared_ptr<LocalizationData>>>;

    void AddColumn(const std::string& column, const Sheets& sheets, const std::string& assetName);
    const Table* TableOf(SystemLanguage language) const;
    void DropDestroyedHolders();

    SystemLanguage _currentLanguage = SystemLanguage::English;
    std::vector<Listener> _listeners;  // registration order; a holder may appear more than once
    std::map<SystemLanguage, Table> _lookup;
};

}  // namespace Kestra::Localization
