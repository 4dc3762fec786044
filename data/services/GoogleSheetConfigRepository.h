#pragma once
// Where remote settings live: IConfig, and its implementation over the configuration sheet of a
// sheet data asset (rows of GoogleSheetConfigData, looked up at every GetValue).
#include "data/services/ConfigValue.h"
#include "data/sheet/RSDAsset.h"
#include "engine/core/Weak.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string_view>

namespace Kestra::RemoteConfig {

class IConfig {
public:
    virtual ~IConfig() = default;
    virtual std::unique_ptr<IConfigValue> GetValue(std::string_view paramKey) const = 0;
    // Completes when fresh values have arrived, or when the download failed and the old ones stay.
    virtual Engine::Task<> Fetch() = 0;
};

class GoogleSheetConfigRepository final : public IConfig {
public:
    explicit GoogleSheetConfigRepository(Sheet::RSDAsset& sheetData) : _sheetData(&sheetData) {}

    // A value without text when the key has no row (or the asset is gone).
    std::unique_ptr<IConfigValue> GetValue(std::string_view paramKey) const override;
    // Pulls the asset's rows from the sheet service (its cached text is kept). Completes once the
    // pull has reported, and also when it could not start or was stopped before it reported.
    Engine::Task<> Fetch() override;

private:
    Engine::Weak<Sheet::RSDAsset> _sheetData;
};

}  // namespace Kestra::RemoteConfig
