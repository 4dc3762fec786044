#pragma once
// The actions that control the flow of a level: spawning the stage, waiting (for time, for a tap,
// for the first of several actions), announcing progress and checkpoints, ending the level, fading
// the screen, switching map objects and playing sounds. Their events go through the messenger.
#include "engine/core/Weak.h"
#include "runtime/actions/ActionGraph.h"
#include "runtime/actions/AsyncAction.h"
#include "runtime/timeline/ImmediateAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quill::Actors {
class IStageView;
}
namespace Quill::Lua::Stages {
class IStageAssetLoader;
class StageViewContainer;
}  // namespace Quill::Lua::Stages

namespace Quill::Timeline {

// Waits the seconds, rounded to whole milliseconds, of scaled game time: frozen time never ends it.
class WaitSeconds final : public Actions::Async::BaseAsyncAction {
public:
    explicit WaitSeconds(float seconds) : _seconds(seconds) {}

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    const float _seconds;
};

// Starts every child and completes once any of them has completed normally. Once one has, every
// later run completes at its first check; the children run on after it ends.
class WaitAny final : public Actions::Async::BaseAsyncAction {
public:
    WaitAny() { _actions.reserve(3); }
    ~WaitAny() override;
    WaitAny(const WaitAny&) = delete;
    WaitAny& operator=(const WaitAny&) = delete;
    WaitAny& Add(std::shared_ptr<Actions::Async::BaseAsyncAction> action);
    std::vector<Actions::Async::ActionPtr> Children() const override { return {_actions.begin(), _actions.end()}; }
    void TakeChildren(Actions::Async::ActionList& into) override { Actions::Async::MoveChildren(_actions, into); }

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    std::vector<std::shared_ptr<Actions::Async::BaseAsyncAction>> _actions;
    // Shared with the children's completion callbacks, which may outlive this action.
    std::shared_ptr<bool> _completed = Engine::MakePooled<bool>(false);
};

// Plays "Success" when the progress is positive, then broadcasts "LevelNextProgress" (float).
class DoChangeLevelProgress final : public ImmediateAction {
public:
    explicit DoChangeLevelProgress(float progress) : _progress(progress) {}

protected:
    void Act() override;

private:
    const float _progress;
};

// Broadcasts "LevelCurrentPointChange" (int32_t).
class DoChangeLevelCurrentPoint final : public ImmediateAction {
public:
    explicit DoChangeLevelCurrentPoint(int32_t currentPoint) : _currentPoint(currentPoint) {}

protected:
    void Act() override;

private:
    const int32_t _currentPoint;
};

}  // namespace Quill::Timeline

namespace Quill::Timeline::Stages {

// Spawns the loaded stage template at the origin and stores its view in the container, replacing
// an earlier one. A stage id that was not loaded fails with std::out_of_range.
class SpawnStage final : public ImmediateAction {
public:
    SpawnStage(std::string stageId, std::shared_ptr<Lua::Stages::IStageAssetLoader> assetLoader,
               std::shared_ptr<Lua::Stages::StageViewContainer> stageViewContainer);

protected:
    void Act() override;

private:
    const std::string _stageId;
    const std::shared_ptr<Lua::Stages::IStageAssetLoader> _assetLoader;
    const std::shared_ptr<Lua::Stages::StageViewContainer> _stageViewContainer;
};

// Waits for a "stplaying" broadcast made after it started.
class ClickToPlay : public Actions::Async::BaseAsyncAction {
protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    void OnStartPlaying() { _isClicked = true; }

    bool _isClicked = false;
};

// ClickToPlay under another name; the flag it is made with is reset when it runs.
class StartPlaying final : public ClickToPlay {
public:
    explicit StartPlaying(bool) {}
};

// Broadcasts "stopplaying".
class StopPlaying final : public ImmediateAction {
protected:
    void Act() override;
};

}  // namespace Quill::Timeline::Stages

namespace Quill::Timeline::Flow {

// Broadcasts "lvcom".
class LevelCompleted final : public ImmediateAction {
protected:
    void Act() override;
};

// Broadcasts "levelfail".
class LevelFail final : public ImmediateAction {
protected:
    void Act() override;
};

// Starts the fade overlay's fade-in (it covers the screen); does not wait for it. Nothing happens
// without an overlay.
class DoFadeIn final : public ImmediateAction {
public:
    explicit DoFadeIn(float duration) : _duration(duration) {}

protected:
    void Act() override;

private:
    const float _duration;
};

// Starts the fade overlay's fade-out (it reveals the stage); does not wait for it.
class DoFadeOut final : public ImmediateAction {
public:
    explicit DoFadeOut(float duration) : _duration(duration) {}

protected:
    void Act() override;

private:
    const float _duration;
};

// Toggles a map object of the stage view; fails when the view does not exist.
class SetActiveMapObject final : public ImmediateAction {
public:
    SetActiveMapObject(Engine::Weak<Quill::Actors::IStageView> stageView, std::string name, float duration);

protected:
    void Act() override;

private:
    const std::string _name;
    const float _duration;
    const Engine::Weak<Quill::Actors::IStageView> _stageView;
};

// How PlaySound ends the voice it starts; the values are those level data use.
enum class PlaySoundType : int32_t {
    PlayAndForget = 1,
    PlayThenStop = 2,  // stopped `duration` seconds after it started
};

// Plays a sound group at full volume and forgets it, or stops it `duration` seconds later.
class PlaySound final : public ImmediateAction {
public:
    explicit PlaySound(std::string name) : _name(std::move(name)), _type(PlaySoundType::PlayAndForget) {}
    PlaySound(std::string name, float duration)
        : _name(std::move(name)), _type(PlaySoundType::PlayThenStop), _duration(duration) {}

protected:
    void Act() override;

private:
    const std::string _name;
    const PlaySoundType _type;
    const float _duration = 0;
};

}  // namespace Quill::Timeline::Flow
