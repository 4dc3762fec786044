#include "runtime/timeline/LevelFlowActions.h"

#include "engine/audio/AudioKit.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "framework/services/EventKey.h"
#include "framework/services/IPoolService.h"
#include "framework/services/Messenger.h"
#include "runtime/actors/StageViewContainer.h"
#include "runtime/lua/IStageAssetLoader.h"
#include "runtime/timeline/IFadeOverlay.h"
#include "runtime/timeline/TimelineTrace.h"

#include <stdexcept>

namespace Quill::Timeline {

using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;

namespace {

IFadeOverlay* FadeOverlay() { return Engine::World::Current().FindFirst<IFadeOverlay>(); }

// Listens to a messenger event while it lives.
class ListenerScope {
public:
    ListenerScope(std::string_view eventType, Callback<> handler) : eventType(eventType), handler(handler) {
        Messenger::AddListener(eventType, handler);
    }
    ~ListenerScope() { Messenger::RemoveListener(eventType, handler); }
    ListenerScope(const ListenerScope&) = delete;
    ListenerScope& operator=(const ListenerScope&) = delete;

private:
    std::string_view eventType;
    Callback<> handler;
};

}  // namespace

Engine::Task<> WaitSeconds::OnExecute(Engine::CancellationToken cancellationToken) {
    co_await Engine::Delay(ToMilliseconds(seconds), Engine::DelayType::Scaled, cancellationToken);
}

WaitAny& WaitAny::Add(std::shared_ptr<Actions::Async::BaseAsyncAction> action) {
    action->WhenComplete([completed = completed] { *completed = true; });
    actions.push_back(std::move(action));
    return *this;
}

Engine::Task<> WaitAny::OnExecute(Engine::CancellationToken cancellationToken) {
    // A child may add to the list while it starts; walk a copy.
    for (const auto& child : std::vector(actions)) child->Execute(cancellationToken).Forget();
    // Captures only `this`: GCC 12 destroys a capturing temporary inside co_await twice.
    co_await Engine::WaitUntil([this] { return *completed; }, cancellationToken);
}

void DoChangeLevelProgress::Act() {
    if (_progress > 0) PlayAtFullVolume("Success");
    Messenger::Broadcast<float>(EventKey::LevelProgressChange, _progress);
}

void DoChangeLevelCurrentPoint::Act() {
    Messenger::Broadcast<int32_t>(EventKey::LevelCurrentPointChange, currentPoint);
}

}  // namespace Quill::Timeline

namespace Quill::Timeline::Stages {

SpawnStage::SpawnStage(std::string stageId, std::shared_ptr<Lua::Stages::IStageAssetLoader> assetLoader,
                       std::shared_ptr<Lua::Stages::StageViewContainer> stageViewContainer)
    : stageId(std::move(stageId)),
      assetLoader(std::move(assetLoader)),
      stageViewContainer(std::move(stageViewContainer)) {}

void SpawnStage::Act() {
    const Engine::GameObject& prefab = assetLoader->GetTemplate(stageId);
    stageViewContainer->StageView =
        PoolService().Spawn<Actors::IStageView>(prefab, Engine::Vec3{}, Engine::Rotation::Identity());
    TimelineTrace::Emit("spawnStage", {{"stage", stageId}});
}

Engine::Task<> ClickToPlay::OnExecute(Engine::CancellationToken cancellationToken) {
    isClicked = false;
    ListenerScope listening(EventKey::StartPlaying, Callback<>(*this, &ClickToPlay::OnStartPlaying));
    co_await Engine::WaitUntil([this] { return isClicked; }, cancellationToken);
}

void StopPlaying::Act() {
    Engine::Log::Line("<color=yellow>{0}</color>", "StopPlaying");
    Messenger::Broadcast(EventKey::StopPlaying);
}

}  // namespace Quill::Timeline::Stages

void LevelCompleted::Act() {
    Engine::Log::Line("<color=yellow>{0}</color>", "LevelComplete");
    Kestra::EventSystem::Messenger::Broadcast(Kestra::EventSystem::EventKey::LevelComplete);
}

void LevelFail::Act() {
    Engine::Log::Line("<color=yellow>LevelFail</color>");
    Kestra::EventSystem::Messenger::Broadcast(Kestra::EventSystem::EventKey::LevelFail);
}

void DoFadeIn::Act() {
    if (Quill::Timeline::IFadeOverlay* overlay = Quill::Timeline::FadeOverlay()) overlay->DoFadeIn(duration);
}

void DoFadeOut::Act() {
    if (Quill::Timeline::IFadeOverlay* overlay = Quill::Timeline::FadeOverlay()) overlay->DoFadeOut(duration);
}

SetActiveMapObject::SetActiveMapObject(Engine::Weak<Quill::Actors::IStageView> stageView, std::string name,
                                       float duration)
    : name(std::move(name)), duration(duration), stageView(std::move(stageView)) {}

void SetActiveMapObject::Act() {
    Quill::Timeline::RequireStageView(stageView, "SetActiveMapObject").SetActiveObject(name, duration);
}

void PlaySound::Act() {
    Engine::Voice voice = Quill::Timeline::PlayAtFullVolume(name);
    if (type != 2) return;
    Engine::Tweens::CreateSequence().AppendInterval(duration).AppendCallback([voice] {
        if (voice.IsValid() && Engine::AudioKit::Exists()) Engine::AudioKit::Current().Stop(voice);
    });
}
