#include "data/services/GoogleSheetConfigRepository.h"

#include "data/services/GoogleSheetConfigData.h"
#include "data/sheet/RSDAsset.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"

namespace Kestra::RemoteConfig {

std::unique_ptr<IConfigValue> GoogleSheetConfigRepository::GetValue(std::string_view paramKey) const {
    std::optional<std::string> text;
    if (const Sheet::RSDAsset* asset = _sheetData.Get()) {
        if (auto row = asset->GetFromSheet<GoogleSheetConfigData>(paramKey)) text = row->Value;
    } else {
        Engine::Log::Error("[GoogleSheetConfigRepository] GetValue : the configuration asset is gone");
    }
    return std::make_unique<GoogleSheetConfigValue>(std::string(paramKey), std::move(text));
}

Engine::Task<> GoogleSheetConfigRepository::Fetch() {
    Sheet::RSDAsset* asset = _sheetData.Get();
    if (!asset) {
        Engine::Log::Error("[GoogleSheetConfigRepository] Fetch : the configuration asset is gone");
        co_return;
    }
    auto completed = std::make_shared<bool>(false);
    // Held by the pull's completion for as long as the pull may still call it: once it is
    // released uncalled, the pull will never report.
    auto pulling = std::make_shared<char>();
    std::weak_ptr<char> inFlight = pulling;
    asset->PullData([completed, pulling](bool) { *completed = true; });
    pulling.reset();
    while (!*completed && !inFlight.expired()) co_await Engine::Delay(50, Engine::DelayType::Unscaled);
}

}  // namespace Kestra::RemoteConfig
