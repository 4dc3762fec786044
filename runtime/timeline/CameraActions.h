#pragma once
// The actions that direct the camera: follow an actor, stop following, jump to or glide to a named
// point of the stage, set the movement limits, and zoom. They act through the cameraman, except
// MovingToTarget, which tweens the camera's transform itself.
#include "engine/core/Weak.h"
#include "runtime/actions/AsyncAction.h"
#include "runtime/timeline/ImmediateAction.h"

#include <memory>
#include <string>

namespace Quill::Actors {
class IStage;
class IStageView;
}  // namespace Quill::Actors
namespace Quill::Actors::Camera {
class ICameraman;
}

namespace Quill::Timeline::Camera {

using CameramanPtr = std::shared_ptr<Quill::Actors::Camera::ICameraman>;

// Makes the camera follow the actor, reaching full follow over `duration` seconds, and waits that
// long (rounded to whole milliseconds of scaled time). A missing actor fails it, after the camera
// has dropped its targets.
class FollowSingleActor final : public Actions::Async::BaseAsyncAction {
public:
    FollowSingleActor(CameramanPtr cameraman, std::shared_ptr<Quill::Actors::IStage> stage, std::string actorId,
                      float duration, float offsetX, float offsetY);

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    const CameramanPtr cameraman;
    const std::shared_ptr<Quill::Actors::IStage> stage;
    const std::string actorId;
    const float duration, offsetX, offsetY;
};

class UnFollowActor final : public ImmediateAction {
public:
    explicit UnFollowActor(CameramanPtr cameraman) : cameraman(std::move(cameraman)) {}

protected:
    void Act() override;

private:
    const CameramanPtr cameraman;
};

// Jumps to a point of the stage view ((0, 0) when it has no such point) and stops following.
class SetCameraPosition final : public ImmediateAction {
public:
    SetCameraPosition(CameramanPtr cameraman, Engine::Weak<Quill::Actors::IStageView> stageView, std::string pointName)
        : cameraman(std::move(cameraman)), stageView(std::move(stageView)), pointName(std::move(pointName)) {}

protected:
    void Act() override;

private:
    const CameramanPtr cameraman;
    const Engine::Weak<Quill::Actors::IStageView> stageView;
    const std::string pointName;
};

class SetHorizontalLimit final : public ImmediateAction {
public:
    SetHorizontalLimit(CameramanPtr cameraman, float limitPointLeft, float limitPointRight)
        : cameraman(std::move(cameraman)), limitPointLeft(limitPointLeft), limitPointRight(limitPointRight) {}

protected:
    void Act() override;

private:
    const CameramanPtr cameraman;
    const float limitPointLeft, limitPointRight;
};

class SetVerticalLimit final : public ImmediateAction {
public:
    SetVerticalLimit(CameramanPtr cameraman, float limitPointTop, float limitPointBottom)
        : cameraman(std::move(cameraman)), limitPointTop(limitPointTop), limitPointBottom(limitPointBottom) {}

protected:
    void Act() override;

private:
    const CameramanPtr cameraman;
    const float limitPointTop, limitPointBottom;
};

// Tweens the cameraman's unit size from `start` to `end` and waits for the tween. Once a run has
// completed, a later run starts another tween and completes at its first check.
class SetUnitSize final : public Actions::Async::BaseAsyncAction {
public:
    SetUnitSize(CameramanPtr cameraman, float start, float end, float duration)
        : cameraman(std::move(cameraman)), start(start), end(end), duration(duration) {}

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    const CameramanPtr cameraman;
    const float start, end, duration;
    // Shared with the tween's completion, which may come after this action is gone.
    const std::shared_ptr<bool> completed = std::make_shared<bool>(false);
};

// Zooms to `target` times the current unit size over `duration` seconds without waiting; exactly
// -1 restores the default size at once.
class DoScale final : public ImmediateAction {
public:
    DoScale(CameramanPtr cameraman, float target, float duration)
        : cameraman(std::move(cameraman)), target(target), duration(duration) {}

protected:
    void Act() override;

private:
    const CameramanPtr cameraman;
    const float target, duration;
};

// Glides the camera's transform to a point of the stage view linearly, stopping an earlier glide;
// does not wait, and leaves the rig's follow block as it is.
class MovingToTarget final : public ImmediateAction {
public:
    MovingToTarget(CameramanPtr cameraman, Engine::Weak<Quill::Actors::IStageView> stageView, std::string pointName,
                   float duration)
        : cameraman(std::move(cameraman)),
          stageView(std::move(stageView)),
          pointName(std::move(pointName)),
          duration(duration) {}

protected:
    void Act() override;

private:
    const CameramanPtr cameraman;
    const Engine::Weak<Quill::Actors::IStageView> stageView;
    const std::string pointName;
    const float duration;
};

}  // namespace Quill::Timeline::Camera
