#include "runtime/timeline/CameraActions.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "runtime/actors/Cameraman2D.h"
#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/Stage.h"

namespace Quill::Timeline::Camera {

FollowSingleActor::FollowSingleActor(CameramanPtr cameraman, std::shared_ptr<Quill::Actors::IStage> stage,
                                     std::string actorId, float duration, float offsetX, float offsetY)
    : cameraman(std::move(cameraman)),
      stage(std::move(stage)),
      actorId(std::move(actorId)),
      duration(duration),
      offsetX(offsetX),
      offsetY(offsetY) {}

Engine::Task<> FollowSingleActor::OnExecute(Engine::CancellationToken cancellationToken) {
    cameraman->FollowSingleActor(stage->GetActor(actorId), duration, offsetX, offsetY);
    co_await Engine::Delay(ToMilliseconds(duration), Engine::DelayType::Scaled, cancellationToken);
}

void UnFollowActor::Act() { cameraman->UnFollowActor(); }

void SetCameraPosition::Act() {
    Engine::Vec2 point = RequireStageView(stageView, "SetCameraPosition").GetPosition(pointName);
    cameraman->SetPosition(point.x, point.y);
}

void SetHorizontalLimit::Act() { cameraman->SetHorizontalLimit({limitPointLeft, limitPointRight}); }

void SetVerticalLimit::Act() { cameraman->SetVerticalLimit({limitPointTop, limitPointBottom}); }

Engine::Task<> SetUnitSize::OnExecute(Engine::CancellationToken cancellationToken) {
    Engine::Tweens::Value(start, end, duration, [sizing = cameraman](float size) { sizing->SetUnitSize(size); },
                          {.onComplete = [done = completed] { *done = true; }});
    // Captures only `this`: GCC 12 destroys a capturing temporary inside co_await twice.
    co_await Engine::WaitUntil([this] { return *completed; }, cancellationToken);
}

void DoScale::Act() {
    if (target == -1)
        cameraman->ResetToDefaultSize();
    else
        cameraman->DoScaleCameraFit(cameraman->UnitSize() * target, duration);
}

void MovingToTarget::Act() {
    Engine::Vec2 point = RequireStageView(stageView, "MovingToTarget").GetPosition(pointName);
    Engine::Transform& camera = cameraman->Transform();
    Engine::Tweens::Kill("camera_moving_to_target");
    Engine::Tweens::Position(camera, {point.x, point.y, camera.Position().z}, duration,
                             {.ease = Engine::Ease::Linear, .id = "camera_moving_to_target"});
}

}  // namespace Quill::Timeline::Camera
