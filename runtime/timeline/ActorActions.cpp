#include "runtime/timeline/ActorActions.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "framework/services/IPoolService.h"
#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/Stage.h"
#include "runtime/lua/IStageAssetLoader.h"

namespace Quill::Timeline::Actors {

using Quill::Actors::IActor;
using Quill::Actors::IGraphic;

namespace {

IGraphic& RequireGraphic(IActor& actor) {
    IGraphic* graphic = actor.Graphic();
    if (!graphic) throw std::runtime_error("Actor " + actor.Id() + " has no graphic");
    return *graphic;
}

}  // namespace

IActor* ActorAction::FindActor() const { return stage->GetActor(actorId); }

IActor& ActorAction::RequireActor() const {
    IActor* actor = FindActor();
    if (!actor) throw ActorNotFoundError(actorId);
    return *actor;
}

SpawnActor::SpawnActor(StagePtr stage, std::string actorId, std::string templateId,
                       std::shared_ptr<Lua::Stages::IStageAssetLoader> assetLoader)
    : ActorAction(std::move(stage), std::move(actorId)),
      templateId(std::move(templateId)),
      assetLoader(std::move(assetLoader)) {}

void SpawnActor::Act() {
    const Engine::GameObject& prefab = assetLoader->GetTemplate(templateId);
    IActor* actor = PoolService().Spawn<IActor>(prefab, {999, 999, 1}, Engine::Rotation::Identity());
    if (!actor) throw std::runtime_error("The template " + templateId + " has no actor on its root");
    actor->SetId(actorId);
    stage->AddActor(*actor);
}

void PlayAnimation::Act() {
    if (IActor* actor = FindActor())
        if (Quill::Actors::IAnimator* animator = actor->Animator()) animator->PlayAnimation(animationName, loop);
}

MoveTo::MoveTo(StagePtr stage, Engine::Weak<Quill::Actors::IStageView> stageView, std::string actorId,
               std::string toPoint, float duration, bool isNotWait)
    : stage(std::move(stage)),
      stageView(std::move(stageView)),
      actorId(std::move(actorId)),
      duration(duration),
      toPoint(std::move(toPoint)),
      isNotWait(isNotWait) {}

Engine::Task<> MoveTo::OnExecute(Engine::CancellationToken cancellationToken) {
    *isComplete = false;
    if (!stageView) co_return;
    Engine::Vec2 target = stageView->GetPosition(toPoint);
    IActor* actor = stage->GetActor(actorId);
    if (!actor) co_return;
    Engine::Transform& transform = actor->Transform();
    // An earlier move of the same actor stops where it is.
    Engine::Tweens::Kill(transform.Owner());
    Engine::Tweens::Position(transform, {target.x, target.y, 0}, duration,
                             {.ease = Engine::Ease::Linear, .onComplete = [arrived = isComplete] { *arrived = true; }});
    if (isNotWait) co_return;
    // Captures only `this`: GCC 12 destroys a capturing temporary inside co_await twice.
    co_await Engine::WaitUntil([this] { return *isComplete; }, cancellationToken);
}

void ChangeSkin::Act() { RequireGraphic(RequireActor()).ChangeSkin(skinName); }

void SetSortingOrder::Act() { RequireGraphic(RequireActor()).SetSortingOrder(orderLayer); }

void SetSortingLayer::Act() { RequireGraphic(RequireActor()).SetSortingLayer(layerName); }

void SetLocalScale::Act() { RequireActor().Transform().SetLocalScale({scaleX, scaleY, scaleZ}); }

void DoScaleByTime::Act() {
    Engine::Transform& transform = RequireActor().Transform();
    Engine::Vec3 start = transform.LocalScale();
    Engine::Tweens::LocalScale(transform, {start.x * scale, start.y * scale, 1}, duration);
}

void DoFlipFace::Act() {
    IActor* actor = FindActor();
    if (!actor) return;
    Engine::Vec3 scale = actor->Transform().LocalScale();
    actor->Transform().SetLocalScale({-scale.x, scale.y, scale.z});
}

void SetMaskMode::Act() { RequireGraphic(RequireActor()).SetMaskMode(static_cast<Quill::Actors::MaskMode>(_mode)); }

}  // namespace Quill::Timeline::Actors
