#pragma once
// The actions that direct the camera: follow an actor, stop following, jump to or glide to a named
// point of the stage, set the movement limits, and zoom. They act through the cameraman, except
// MovingToTarget, which tweens the camera's transform itself.
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "runtime/actions/AsyncAction.h"
#include "runtime/timeline/ImmediateAction.h"

#include <memory>
#include <string>
#include <string_view>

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
    const CameramanPtr _cameraman;
    const std::shared_ptr<Quill::Actors::IStage> _stage;
    const std::string _actorId;
    const float _duration, _offsetX, _offsetY;
};

// The base of the immediate actions that act through the cameraman.
class CameraAction : public ImmediateAction {
protected:
    explicit CameraAction(CameramanPtr cameraman) : _cameraman(std::move(cameraman)) {}

    const CameramanPtr _cameraman;
};

// The base of the camera actions aimed at a named point of the stage view.
class CameraPointAction : public CameraAction {
protected:
    CameraPointAction(CameramanPtr cameraman, Engine::Weak<Quill::Actors::IStageView> stageView, std::string pointName)
        : CameraAction(std::move(cameraman)), _stageView(std::move(stageView)), _pointName(std::move(pointName)) {}
    // The point's world position; fails, naming the action, when the view is gone.
    Engine::Vec2 Point(std::string_view action) const;

    const Engine::Weak<Quill::Actors::IStageView> _stageView;
    const std::string _pointName;
};

class UnFollowActor final : public CameraAction {
public:
    explicit UnFollowActor(CameramanPtr cameraman) : CameraAction(std::move(cameraman)) {}

protected:
    void Act() override;
};

// Jumps to a point of the stage view ((0, 0) when it has no such point) and stops following.
class SetCameraPosition final : public CameraPointAction {
public:
    SetCameraPosition(CameramanPtr cameraman, Engine::Weak<Quill::Actors::IStageView> stageView, std::string pointName)
        : CameraPointAction(std::move(cameraman), std::move(stageView), std::move(pointName)) {}

protected:
    void Act() override;
};

// Sets one of the cameraman's movement limits to the pair (first, second).
class CameraLimit : public CameraAction {
protected:
    enum class Axis { Horizontal, Vertical };
    CameraLimit(CameramanPtr cameraman, Axis axis, float first, float second)
        : CameraAction(std::move(cameraman)), _axis(axis), _first(first), _second(second) {}
    void Act() final;

private:
    const Axis _axis;
    const float _first, _second;
};

class SetHorizontalLimit final : public CameraLimit {
public:
    SetHorizontalLimit(CameramanPtr cameraman, float limitPointLeft, float limitPointRight)
        : CameraLimit(std::move(cameraman), Axis::Horizontal, limitPointLeft, limitPointRight) {}
};

class SetVerticalLimit final : public CameraLimit {
public:
    SetVerticalLimit(CameramanPtr cameraman, float limitPointTop, float limitPointBottom)
        : CameraLimit(std::move(cameraman), Axis::Vertical, limitPointTop, limitPointBottom) {}
};

// Tweens the cameraman's unit size from `start` to `end` and waits for the tween. Once a run has
// completed, a later run starts another tween and completes at its first check.
class SetUnitSize final : public Actions::Async::BaseAsyncAction {
public:
    SetUnitSize(CameramanPtr cameraman, float start, float end, float duration)
        : _cameraman(std::move(cameraman)), _start(start), _end(end), _duration(duration) {}

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    const CameramanPtr _cameraman;
    const float _start, _end, _duration;
    // Shared with the tween's completion, which may come after this action is gone.
    const std::shared_ptr<bool> _completed = std::make_shared<bool>(false);
};

// Zooms to `target` times the current unit size over `duration` seconds without waiting; exactly
// -1 restores the default size at once.
class DoScale final : public CameraAction {
public:
    DoScale(CameramanPtr cameraman, float target, float duration)
        : CameraAction(std::move(cameraman)), _target(target), _duration(duration) {}

protected:
    void Act() override;

private:
    const float _target, _duration;
};

// Glides the camera's transform to a point of the stage view linearly, stopping an earlier glide;
// does not wait, and leaves the rig's follow block as it is.
class MovingToTarget final : public CameraPointAction {
public:
    MovingToTarget(CameramanPtr cameraman, Engine::Weak<Quill::Actors::IStageView> stageView, std::string pointName,
                   float duration)
        : CameraPointAction(std::move(cameraman), std::move(stageView), std::move(pointName)), _duration(duration) {}

protected:
    void Act() override;

private:
    const float _duration;
};

}  // namespace Quill::Timeline::Camera
