#pragma once
// A small localization sheet for the text tests, and a fixture that registers a service over it
// in the service locator (and takes it out again, so no test sees another's service).
#include "data/sheet/RSDAsset.h"
#include "data/texts/LocalizationService.h"
#include "data/texts/LocalizationData.h"
#include "tests/common/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Testing {

// Ids: greet (English and Vietnamese), coins ("{0} coins"), blank (no English text).
inline const char* const LocalizationSheet = R"({"Localization": [
    {"Id": "greet", "English": "Hello", "Vietnamese": "Xin chào"},
    {"Id": "coins", "English": "{0} coins", "Vietnamese": "{0} xu"},
    {"Id": "blank", "English": "", "Vietnamese": "Trống"}
]})";

// An initialized asset whose sheets are all localization sheets. Its columns are those of the first
// sheet's first row, as the sheet reader records them.
inline std::unique_ptr<Kestra::Sheet::RSDAsset> LocalizationAsset(std::string json = LocalizationSheet,
                                                                  std::vector<std::string> sheets = {"Localization"}) {
    Kestra::Localization::LocalizationData::Register();
    Kestra::Sheet::RSDAssetSettings settings{.name = "Texts", .cachedJsonData = std::move(json)};
    for (auto& sheet : sheets) settings.sheets.emplace_back(std::move(sheet), "Kestra.Localization.LocalizationData");
    auto asset = std::make_unique<Kestra::Sheet::RSDAsset>(std::move(settings));
    asset->Init(nullptr, nullptr);
    return asset;
}

// Stands for a view presenter: records every refresh.
class FakeHolder : public Kestra::Localization::ILocalizable {
public:
    void OnLocalizing(Kestra::Localization::SystemLanguage language) override { refreshes.push_back(language); }
    std::vector<Kestra::Localization::SystemLanguage> refreshes;
};

class LocalizationFixture : public EngineFixture {
protected:
    Kestra::Services::ServiceRegistration localizationService;

    LocalizationFixture() {
        auto owned = std::make_unique<Kestra::Localization::LocalizationService>(*LocalizationAsset());
        service = owned.get();
        localizationService = Kestra::Services::ServiceLocator::Scoped<Kestra::Localization::ILocalizationService>(std::move(owned));
        log.Clear();
    }

    Kestra::Localization::LocalizationService* service;
};

}  // namespace Testing
