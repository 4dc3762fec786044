/*
 * Carries out the camera steps of a timeline, either by calling the cameraman or by starting a
 * tween. Two steps suspend: FollowSingleActor waits on a timer, SetUnitSize on a flag its tween
 * sets. The others return as soon as the change is made or started, so the next step may overlap a
 * zoom or glide still running. Steps aimed at a point resolve its name through Point on each run.
 */
#include "runtime/timeline/CameraActions.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "runtime/actors/Cameraman2D.h"
#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/Stage.h"
#include "runtime/timeline/StageLookup.h"
#include "runtime/timeline/TimelineTrace.h"

namespace Quill::Timeline::Camera {

FollowSingleActor::FollowSingleActor(CameramanPtr cameraman, std::shared_ptr<Quill::Actors::IStage> stage,
                                     std::string actorId, float duration, float offsetX, float offsetY)
    : _cameraman(std::move(cameraman)),
      _stage(std::move(stage)),
      _actorId(std::move(actorId)),
      _duration(duration),
      _offsetX(offsetX),
      _offsetY(offsetY) {}

// The wait is a separate timer of the same length, not a signal from the cameraman: a duration of
// 1.5 waits 1500 ms. If the follow call throws, neither the record nor the wait happens.
Engine::Task<> FollowSingleActor::OnExecute(Engine::CancellationToken cancellationToken) {
    _cameraman->FollowSingleActor(FindActor(*_stage, _actorId, Place()), _duration, _offsetX, _offsetY);
    TimelineTrace::Emit("cameraFollow", {{"actor", _actorId}, {"duration", _duration}});
    co_await Engine::Delay(ToMilliseconds(_duration), Engine::DelayType::Scaled, cancellationToken);
}

Engine::Vec2 CameraPointAction::Point(std::string_view action) const {
    return PointPosition(RequireStageView(_stageView, action), _pointName, Place());
}

void UnFollowActor::Act() {
    _cameraman->UnFollowActor();
    TimelineTrace::Emit("cameraUnfollow", {});
}

void SetCameraPosition::Act() {
    Engine::Vec2 point = Point("SetCameraPosition");
    _cameraman->SetPosition(point.x, point.y);
    TimelineTrace::Emit("cameraPosition", {{"point", _pointName}, {"x", point.x}, {"y", point.y}});
}

// The pair is passed on in the order given, without sorting: left then right, or top then bottom.
void CameraLimit::Act() {
    const bool horizontal = _axis == Axis::Horizontal;
    if (horizontal)
        _cameraman->SetHorizontalLimit({_first, _second});
    else
        _cameraman->SetVerticalLimit({_first, _second});
    TimelineTrace::Emit("cameraLimit", {{"axis", std::string_view(horizontal ? "horizontal" : "vertical")},
                                        {"first", _first},
                                        {"second", _second}});
}

Engine::Task<> SetUnitSize::OnExecute(Engine::CancellationToken cancellationToken) {
    TimelineTrace::Emit("cameraZoom", {{"from", _start}, {"to", _end}, {"duration", _duration}});
    // Both callbacks hold shared pointers of their own instead of `this`, so the tween can outlive
    // the action. Cancelling ends the wait below but does not stop the tween here.
    Engine::Tweens::Value(_start, _end, _duration, [sizing = _cameraman](float size) { sizing->SetUnitSize(size); },
                          {.onComplete = [done = _completed] { *done = true; }});
    // Captures only `this`: GCC 12 destroys a capturing temporary inside co_await twice.
    co_await Engine::WaitUntil([this] { return *_completed; }, cancellationToken);
}

// The factor multiplies the size at the time of the run, so repeats compound: from 6, a target of
// 0.5 gives 3, then 1.5 once the first zoom is done. The reset ignores the duration.
void DoScale::Act() {
    if (_target == -1)
        _cameraman->ResetToDefaultSize();
    else
        _cameraman->DoScaleCameraFit(_cameraman->UnitSize() * _target, _duration);
    TimelineTrace::Emit("cameraZoom", {{"factor", _target}, {"duration", _duration}});
}

void MovingToTarget::Act() {
    Engine::Vec2 point = Point("MovingToTarget");
    Engine::Transform& camera = _cameraman->Transform();
    Engine::Tweens::Kill("camera_moving_to_target");
    // Must follow the kill, since both use the same id. The camera keeps its own z, so the glide
    // changes x and y alone.
    Engine::Tweens::Position(camera, {point.x, point.y, camera.Position().z}, _duration,
                             {.ease = Engine::Ease::Linear, .id = "camera_moving_to_target"});
    TimelineTrace::Emit(
        "cameraMove",
        {{"point", _pointName}, {"x", point.x}, {"y", point.y}, {"duration", _duration}});
}

}  // namespace Quill::Timeline::Camera
