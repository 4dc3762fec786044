/*
 * Carries out the level's flow steps in three ways. Some actions act at once, by broadcasting
 * through the messenger or calling the stage view or the audio kit. Others suspend until time has
 * passed or a flag is set. The rest of the work runs in forgotten tasks that go on after their
 * action has completed: tracing the end of a fade, stopping a sound, and the children of WaitAny.
 * SpawnStage shares its result through the container it was given.
 */
#include "runtime/timeline/LevelFlowActions.h"

#include "engine/audio/AudioKit.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "runtime/actions/ActionGraph.h"
#include "data/extensions/EventKey.h"
#include "framework/services/IPoolService.h"
#include "framework/services/Messenger.h"
#include "runtime/actors/StageViewContainer.h"
#include "runtime/actors/IStageAssetLoader.h"
#include "runtime/timeline/ContentProblem.h"
#include "runtime/timeline/IFadeOverlay.h"
#include "runtime/timeline/StageLookup.h"
#include "runtime/timeline/TimelineTrace.h"

#include <stdexcept>

namespace Quill::Timeline {

using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;

namespace {

// Looked up anew for each fade, so no pointer to an overlay is kept between actions; null when the
// world has none.
IFadeOverlay* FadeOverlay() { return Engine::World::Current().FindFirst<IFadeOverlay>(); }

// Fades do not wait, so their end is traced on its own: when the overlay gets there, not when a
// later fade takes over. `to` names a literal.
Engine::Task<> TraceFadeEnd(Engine::Tween fade, std::string_view to) {
    const bool reached = co_await fade.WaitForCompletion();
    if (reached) TimelineTrace::Emit("fadeEnd", {{"to", to}});
}

// The start is traced even without an overlay, in which case no "fadeEnd" follows.
void StartFade(Engine::Tween (IFadeOverlay::*fade)(float), float duration, std::string_view to) {
    TimelineTrace::Emit("fade", {{"to", to}, {"duration", duration}});
    if (IFadeOverlay* overlay = FadeOverlay()) TraceFadeEnd((overlay->*fade)(duration), to).Forget();
}

}  // namespace

Engine::Task<> WaitSeconds::OnExecute(Engine::CancellationToken cancellationToken) {
    // 1.5 seconds becomes a delay of 1500 ms, which the token can end early.
    co_await Engine::Delay(ToMilliseconds(_seconds), Engine::DelayType::Scaled, cancellationToken);
}

WaitAny::~WaitAny() { Actions::Async::ReleaseChildren(*this); }

// The action must not be null: it is dereferenced before it is stored.
WaitAny& WaitAny::Add(std::shared_ptr<Actions::Async::BaseAsyncAction> action) {
    Actions::Async::AdoptChild(*this, *action);
    // The callback holds the flag and not this action. The first child to complete sets it, and
    // later ones set it again without effect.
    action->WhenComplete([completed = _completed] { *completed = true; });
    _actions.push_back(std::move(action));
    return *this;
}

Engine::Task<> WaitAny::OnExecute(Engine::CancellationToken cancellationToken) {
    // A child may add to the list while it starts; walk a copy.
    const int depth = Actions::Async::RunDepth();
    // The starts are forgotten so that one slow child does not hold up the next. The children
    // receive the same token as this wait, so a cancellation reaches them too.
    for (const auto& child : std::vector(_actions)) Actions::Async::StartChild(*child, depth, cancellationToken).Forget();
    // Captures only `this`: GCC 12 destroys a capturing temporary inside co_await twice.
    co_await Engine::WaitUntil([this] { return *_completed; }, cancellationToken);
}

void DoChangeLevelProgress::Act() {
    // A progress of 0 or less is still broadcast, just without the sound.
    if (_progress > 0) PlayAtFullVolume("Success");
    Messenger::Broadcast<float>(EventKey::LevelProgressChange, _progress);
}

void DoChangeLevelCurrentPoint::Act() {
    Messenger::Broadcast<int32_t>(EventKey::LevelCurrentPointChange, _currentPoint);
}

}  // namespace Quill::Timeline

namespace Quill::Timeline::Stages {

// The id is looked up when the action runs, so the template need not be loaded yet when the action
// is built.
SpawnStage::SpawnStage(std::string stageId, std::shared_ptr<Lua::Stages::IStageAssetLoader> assetLoader,
                       std::shared_ptr<Lua::Stages::StageViewContainer> stageViewContainer)
    : _stageId(std::move(stageId)),
      _assetLoader(std::move(assetLoader)),
      _stageViewContainer(std::move(stageViewContainer)) {}

void SpawnStage::Act() {
    // Throws before the container is touched, so a failed lookup leaves the earlier view in place.
    const Engine::GameObject& prefab = RequireTemplate(*_assetLoader, _stageId, Place());
    _stageViewContainer->StageView =
        PoolService().Spawn<Actors::IStageView>(prefab, Engine::Vec3{}, Engine::Rotation::Identity());
    TimelineTrace::Emit("spawnStage", {{"stage", _stageId}});
}

Engine::Task<> ClickToPlay::OnExecute(Engine::CancellationToken cancellationToken) {
    // Cleared on each run, or a click from an earlier run would end this one at once.
    _isClicked = false;
    // A named local, so that it lives in the coroutine across the wait and the listening ends
    // together with it.
    Kestra::EventSystem::ListenerScope listening(EventKey::StartPlaying, Callback<>(*this, &ClickToPlay::OnStartPlaying));
    co_await Engine::WaitUntil([this] { return _isClicked; }, cancellationToken);
}

void StopPlaying::Act() {
    Engine::Log::Line("<color=yellow>{0}</color>", "StopPlaying");
    Messenger::Broadcast(EventKey::StopPlaying);
}

}  // namespace Quill::Timeline::Stages

namespace Quill::Timeline::Flow {

void LevelCompleted::Act() {
    Engine::Log::Line("<color=yellow>{0}</color>", "LevelComplete");
    Messenger::Broadcast(EventKey::LevelComplete);
}

void LevelFail::Act() {
    Engine::Log::Line("<color=yellow>LevelFail</color>");
    Messenger::Broadcast(EventKey::LevelFail);
}

// The target names here and in DoFadeOut are literals because the forgotten trace task keeps a
// view of them.
void DoFadeIn::Act() { StartFade(&IFadeOverlay::DoFadeIn, _duration, "covered"); }

void DoFadeOut::Act() { StartFade(&IFadeOverlay::DoFadeOut, _duration, "clear"); }

SetActiveMapObject::SetActiveMapObject(Engine::Weak<Quill::Actors::IStageView> stageView, std::string name, float duration)
    : _name(std::move(name)), _duration(duration), _stageView(std::move(stageView)) {}

void SetActiveMapObject::Act() {
    Actors::IStageView& view = RequireStageView(_stageView, "SetActiveMapObject");
    // An unknown name is reported but does not stop the action: the toggle and the trace below
    // still happen.
    CheckMapObject(view, _name, Place());
    view.SetActiveObject(_name, _duration);
    TimelineTrace::Emit("mapObject", {{"name", _name}, {"duration", _duration}});
}

namespace {

Engine::Task<> StopLater(Engine::Voice voice, int milliseconds) {
    // The stop also runs when the level run is cancelled first: a looping sound must not play on
    // into the next screen.
    struct StopOnExit {
        Engine::Voice voice;
        ~StopOnExit() {
            // The kit may be gone by the time the task is destroyed, so it is checked again here;
            // an invalid voice has nothing to stop.
            if (voice.IsValid() && Engine::AudioKit::Exists()) Engine::AudioKit::Current().Stop(voice);
        }
    } stop{voice};
    // The delay does nothing itself: leaving the scope, at its end or when the task is destroyed,
    // stops the voice.
    co_await Engine::Delay(milliseconds);
}

}  // namespace

void PlaySound::Act() {
    // The group names come from the kit, so without one the name cannot be checked. A reported
    // sound is still passed on to be played.
    if (Engine::AudioKit::Exists() && !Engine::AudioKit::Current().HasGroup(_name))
        ReportProblem(Place(), ProblemKind::Sound, _name, Engine::AudioKit::Current().GroupNames());
    Engine::Voice voice = PlayAtFullVolume(_name);
    // Act returns without waiting: with a duration of 2.5 the sequence moves on and the voice is
    // stopped 2500 ms later.
    if (_type == PlaySoundType::PlayThenStop) StopLater(voice, ToMilliseconds(_duration)).Forget();
}

}  // namespace Quill::Timeline::Flow
