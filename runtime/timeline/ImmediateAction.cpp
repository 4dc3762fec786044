/*
 * Runs an immediate action inside the call that executes it, and supplies the helpers that
 * timeline actions share. The helpers differ in how they treat something missing: no pool service
 * or asset catalogue is a logic_error, an absent stage view or failed load is a runtime_error, and
 * a missing audio kit is logged and yields an empty voice.
 */
#include "runtime/timeline/ImmediateAction.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioKit.h"
#include "engine/core/Log.h"
#include "framework/services/IPoolService.h"
#include "runtime/actors/SceneStageView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quill::Timeline {

// The token goes unused because Act runs to its end within this call, leaving no wait to cut
// short.
Engine::Task<> ImmediateAction::OnExecute(Engine::CancellationToken) {
    Act();
    return Engine::CompletedTask();
}

// 0.0625 seconds is 62.5 and gives 62; 0.1875 seconds is 187.5 and gives 188.
int ToMilliseconds(float seconds) {
    // nearbyint rounds halves to even in the default rounding mode. A script's odd value (NaN, a
    // duration past the int range) must not become undefined behaviour.
    double milliseconds = std::nearbyint(seconds * 1000.0f);
    // Tested before the clamp, which would let NaN through to the cast.
    if (std::isnan(milliseconds)) return 0;
    return static_cast<int>(
        std::clamp<double>(milliseconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Kestra::Pools::IPoolService& PoolService() {
    auto* pool = Kestra::Services::ServiceLocator::GetService<Kestra::Pools::IPoolService>();
    if (!pool) throw std::logic_error("No pool service is registered to spawn templates with");
    return *pool;
}

Actors::IStageView& RequireStageView(const Engine::Weak<Actors::IStageView>& stageView, std::string_view action) {
    if (!stageView) throw std::runtime_error(std::string(action) + ": the stage view does not exist");
    return *stageView;
}

Engine::Voice PlayAtFullVolume(const std::string& name) {
    if (!Engine::AudioKit::Exists()) {
        Engine::Log::Warning("No audio kit to play the sound " + name);
        return {};
    }
    return Engine::AudioKit::Current().Play(name, 1.0f);
}

// The address is taken by value: the coroutine still needs it for the error text after it has been
// suspended.
Engine::Task<Engine::AssetHandle<Engine::GameObject>> LoadTemplate(std::string address) {
    if (!Engine::AssetCatalog::Exists()) throw std::logic_error("No asset catalogue to load the template " + address);
    Engine::AssetHandle<Engine::GameObject> handle = Engine::AssetCatalog::Current().LoadAsync<Engine::GameObject>(address);
    co_await handle.Wait();
    // The end of the wait does not mean success; the result decides.
    if (!handle.Result()) throw std::runtime_error("The template " + address + " could not be loaded: " + handle.Error());
    co_return handle;
}

}  // namespace Quill::Timeline
