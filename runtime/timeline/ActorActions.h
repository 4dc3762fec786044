#pragma once
// The actions that bring characters onto the stage and move, animate and restyle them. Each finds
// its actor on the stage by id when it executes, so a script may build a timeline before the
// actors it names exist. A missing actor has been logged by the stage; the actions that cannot do
// without it then fail with ActorNotFoundError.
#include "engine/core/Weak.h"
#include "engine/tween/Tween.h"
#include "runtime/actions/AsyncAction.h"
#include "runtime/timeline/ImmediateAction.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace Quill::Actors {
class IActor;
class IStage;
class IStageView;
}  // namespace Quill::Actors
namespace Quill::Lua::Stages {
class IStageAssetLoader;
}

namespace Quill::Timeline::Actors {

using StagePtr = std::shared_ptr<Quill::Actors::IStage>;

class ActorNotFoundError : public std::runtime_error {
public:
    explicit ActorNotFoundError(const std::string& actorId) : std::runtime_error("Actor id not found: " + actorId) {}
};

// The base of the actions on one actor of the stage.
class ActorAction : public ImmediateAction {
protected:
    ActorAction(StagePtr stage, std::string actorId) : _stage(std::move(stage)), _actorId(std::move(actorId)) {}
    // Null when the stage lacks the actor.
    Quill::Actors::IActor* FindActor() const;
    Quill::Actors::IActor& RequireActor() const;

    const StagePtr _stage;
    const std::string _actorId;
};

// Spawns the loaded template far outside the visible stage (999, 999, 1), names it and registers
// it. A template that was not loaded fails with std::out_of_range before anything is spawned.
class SpawnActor final : public ActorAction {
public:
    SpawnActor(StagePtr stage, std::string actorId, std::string templateId,
               std::shared_ptr<Lua::Stages::IStageAssetLoader> assetLoader);

protected:
    void Act() override;

private:
    const std::string _templateId;
    const std::shared_ptr<Lua::Stages::IStageAssetLoader> _assetLoader;
};

// Starts the animation without waiting for it; nothing happens without the actor or an animator.
class PlayAnimation final : public ActorAction {
public:
    PlayAnimation(StagePtr stage, std::string actorId, std::string animationName, bool loop)
        : ActorAction(std::move(stage), std::move(actorId)), _animationName(std::move(animationName)), _loop(loop) {}

protected:
    void Act() override;

private:
    const std::string _animationName;
    const bool _loop;
};

// Moves the actor linearly to a point of the stage view at z = 0, stopping its earlier tweens;
// waits for the arrival unless told not to. Without the view or the actor it completes at once.
class MoveTo final : public Actions::Async::BaseAsyncAction {
public:
    MoveTo(StagePtr stage, Engine::Weak<Quill::Actors::IStageView> stageView, std::string actorId, std::string toPoint,
           float duration, bool isNotWait);

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    const StagePtr _stage;
    const Engine::Weak<Quill::Actors::IStageView> _stageView;
    const std::string _actorId;
    const float _duration;
    const std::string _toPoint;
    // The movement of the last run: the run ends once it has reached its end (not when it was
    // stopped by a later move).
    Engine::Tween _movement;
    const bool _isNotWait;
};

class ChangeSkin final : public ActorAction {
public:
    ChangeSkin(StagePtr stage, std::string actorId, std::string skinName)
        : ActorAction(std::move(stage), std::move(actorId)), _skinName(std::move(skinName)) {}

protected:
    void Act() override;

private:
    const std::string _skinName;
};

class SetSortingOrder final : public ActorAction {
public:
    SetSortingOrder(StagePtr stage, std::string actorId, int32_t orderLayer)
        : ActorAction(std::move(stage), std::move(actorId)), _orderLayer(orderLayer) {}

protected:
    void Act() override;

private:
    const int32_t _orderLayer;
};

class SetSortingLayer final : public ActorAction {
public:
    SetSortingLayer(StagePtr stage, std::string actorId, std::string layerName)
        : ActorAction(std::move(stage), std::move(actorId)), _layerName(std::move(layerName)) {}

protected:
    void Act() override;

private:
    const std::string _layerName;
};

class SetLocalScale final : public ActorAction {
public:
    SetLocalScale(StagePtr stage, std::string actorId, float scaleX, float scaleY, float scaleZ)
        : ActorAction(std::move(stage), std::move(actorId)), _scaleX(scaleX), _scaleY(scaleY), _scaleZ(scaleZ) {}

protected:
    void Act() override;

private:
    const float _scaleX, _scaleY, _scaleZ;
};

// Tweens the local scale to (x × scale, y × scale, 1) with the default easing; does not wait.
class DoScaleByTime final : public ActorAction {
public:
    DoScaleByTime(StagePtr stage, std::string actorId, float scale, float duration)
        : ActorAction(std::move(stage), std::move(actorId)), _scale(scale), _duration(duration) {}

protected:
    void Act() override;

private:
    const float _scale;
    const float _duration;
};

// Mirrors the actor horizontally; nothing happens without the actor.
class DoFlipFace final : public ActorAction {
public:
    DoFlipFace(StagePtr stage, std::string actorId) : ActorAction(std::move(stage), std::move(actorId)) {}

protected:
    void Act() override;
};

class SetMaskMode final : public ActorAction {
public:
    SetMaskMode(StagePtr stage, std::string actorId, int32_t mode)
        : ActorAction(std::move(stage), std::move(actorId)), _mode(mode) {}

protected:
    void Act() override;

private:
    const int32_t _mode;  // a MaskMode value; any other clears the mask interaction
};

}  // namespace Quill::Timeline::Actors
