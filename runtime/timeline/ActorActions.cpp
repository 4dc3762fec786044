/*
 * Applies the actor steps of a timeline to the shared stage, through each actor's graphic,
 * animator or transform. An actor has to be registered under its id before the other steps can
 * reach it, so a spawn must execute ahead of them. Steps built on FindActor skip quietly when the
 * actor is missing, while those built on RequireActor throw. Each step emits its trace record
 * after making its change, so a skipped or failed step leaves none. MoveTo alone can suspend; the
 * rest finish within Act.
 */
#include "runtime/timeline/ActorActions.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "framework/services/IPoolService.h"
#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/Stage.h"
#include "runtime/actors/IStageAssetLoader.h"
#include "runtime/timeline/StageLookup.h"
#include "runtime/timeline/TimelineTrace.h"

namespace Quill::Timeline::Actors {

using Quill::Actors::IActor;
using Quill::Actors::IGraphic;

namespace {

// Turns a missing graphic into an exception, so the skin, sorting and mask steps stop before they
// change or trace anything.
IGraphic& RequireGraphic(IActor& actor) {
    IGraphic* graphic = actor.Graphic();
    if (!graphic) throw std::runtime_error("Actor " + actor.Id() + " has no graphic");
    return *graphic;
}

}  // namespace

// The Timeline:: prefix is needed: inside the class the plain name would find this member instead
// of the free function.
IActor* ActorAction::FindActor() const { return Timeline::FindActor(*_stage, _actorId, Place()); }

IActor& ActorAction::RequireActor() const {
    IActor* actor = FindActor();
    if (!actor) throw ActorNotFoundError(_actorId);
    return *actor;
}

SpawnActor::SpawnActor(StagePtr stage, std::string actorId, std::string templateId,
                       std::shared_ptr<Lua::Stages::IStageAssetLoader> assetLoader)
    : ActorAction(std::move(stage), std::move(actorId)),
      _templateId(std::move(templateId)),
      _assetLoader(std::move(assetLoader)) {}

// The template is resolved before the pool is touched, and the id is set before AddActor, so the
// stage receives an actor that already carries the id later steps look up.
void SpawnActor::Act() {
    const Engine::GameObject& prefab = RequireTemplate(*_assetLoader, _templateId, Place());
    IActor* actor = PoolService().Spawn<IActor>(prefab, {999, 999, 1}, Engine::Rotation::Identity());
    if (!actor) throw std::runtime_error("The template " + _templateId + " has no actor on its root");
    actor->SetId(_actorId);
    _stage->AddActor(*actor);
    TimelineTrace::Emit("spawnActor", {{"actor", _actorId}, {"template", _templateId}});
}

void PlayAnimation::Act() {
    if (IActor* actor = FindActor())
        if (Quill::Actors::IAnimator* animator = actor->Animator()) {
            // Comes after both null checks because it needs the actor, and before playback so that
            // the name is checked ahead of the change.
            CheckAnimation(*actor, _animationName, Place());
            animator->PlayAnimation(_animationName, _loop);
            TimelineTrace::Emit("animation", {{"actor", _actorId}, {"name", _animationName}, {"loop", _loop}});
        }
}

MoveTo::MoveTo(StagePtr stage, Engine::Weak<Quill::Actors::IStageView> stageView, std::string actorId,
               std::string toPoint, float duration, bool isNotWait)
    : _stage(std::move(stage)),
      _stageView(std::move(stageView)),
      _actorId(std::move(actorId)),
      _duration(duration),
      _toPoint(std::move(toPoint)),
      _isNotWait(isNotWait) {}

// The view is tested first because the point lookup dereferences it. The target is fixed here,
// once per run: the tween heads for the coordinates read at the start.
Engine::Task<> MoveTo::OnExecute(Engine::CancellationToken cancellationToken) {
    if (!_stageView) co_return;
    Engine::Vec2 target = PointPosition(*_stageView, _toPoint, Place());
    IActor* actor = Timeline::FindActor(*_stage, _actorId, Place());
    if (!actor) co_return;
    Engine::Transform& transform = actor->Transform();
    // An earlier move of the same actor stops where it is.
    Engine::Tweens::Kill(transform.Owner());
    // Must start after the kill above, which would otherwise stop this tween too. The handle goes
    // into a member because the wait below polls it through `this`.
    _movement = Engine::Tweens::Position(transform, {target.x, target.y, 0}, _duration, {.ease = Engine::Ease::Linear});
    // Emitted before the wait, so the record marks the start of the move, not the arrival.
    TimelineTrace::Emit("move", {{"actor", _actorId},
                                 {"to", _toPoint},
                                 {"x", target.x},
                                 {"y", target.y},
                                 {"duration", _duration}});
    // The tween keeps running after the action completes here.
    if (_isNotWait) co_return;
    // Captures only `this`: GCC 12 destroys a capturing temporary inside co_await twice.
    co_await Engine::WaitUntil([this] { return _movement.Status() == Engine::TweenStatus::Completed; },
                               cancellationToken);
}

// Checks run in the order actor, skin name, graphic, and the first that throws decides which error
// the script sees.
void ChangeSkin::Act() {
    IActor& actor = RequireActor();
    CheckSkin(actor, _skinName, Place());
    RequireGraphic(actor).ChangeSkin(_skinName);
    TimelineTrace::Emit("skin", {{"actor", _actorId}, {"skin", _skinName}});
}

void SetSortingOrder::Act() {
    RequireGraphic(RequireActor()).SetSortingOrder(_orderLayer);
    TimelineTrace::Emit("sortingOrder", {{"actor", _actorId}, {"order", int64_t{_orderLayer}}});
}

void SetSortingLayer::Act() {
    RequireGraphic(RequireActor()).SetSortingLayer(_layerName);
    TimelineTrace::Emit("sortingLayer", {{"actor", _actorId}, {"layer", _layerName}});
}

// Takes effect at once, hence the duration of 0 in the record, which shares its name with the one
// from DoScaleByTime.
void SetLocalScale::Act() {
    RequireActor().Transform().SetLocalScale({_scaleX, _scaleY, _scaleZ});
    TimelineTrace::Emit("scale", {{"actor", _actorId}, {"x", _scaleX}, {"y", _scaleY}, {"duration", 0.0f}});
}

// The factor applies to the scale found when the step runs: from (2, 1.5) a factor of 0.5 leads to
// (1, 0.75), and z goes to 1 whatever it was. A mirrored actor stays mirrored under a positive
// factor, as x = -1 with factor 2 gives -2.
void DoScaleByTime::Act() {
    Engine::Transform& transform = RequireActor().Transform();
    Engine::Vec3 start = transform.LocalScale();
    Engine::Tweens::LocalScale(transform, {start.x * _scale, start.y * _scale, 1}, _duration);
    TimelineTrace::Emit("scale",
                        {{"actor", _actorId}, {"x", start.x * _scale}, {"y", start.y * _scale}, {"duration", _duration}});
}

// A toggle, not a fixed facing: x = 1.5 becomes -1.5, and a second run restores 1.5.
void DoFlipFace::Act() {
    IActor* actor = FindActor();
    if (!actor) return;
    Engine::Vec3 scale = actor->Transform().LocalScale();
    actor->Transform().SetLocalScale({-scale.x, scale.y, scale.z});
    TimelineTrace::Emit("flip", {{"actor", _actorId}, {"x", -scale.x}});
}

void SetMaskMode::Act() {
    RequireGraphic(RequireActor()).SetMaskMode(static_cast<Quill::Actors::MaskMode>(_mode));
    TimelineTrace::Emit("maskMode", {{"actor", _actorId}, {"mode", int64_t{_mode}}});
}

}  // namespace Quill::Timeline::Actors
