/*
 * Builds the timeline's actions, one new pooled object per call, and returns them shared. Nothing
 * is executed or validated here: arguments are handed on as given, and an action does its work
 * when it is run. Strings arrive by value and are moved into the action. The methods share their
 * names with the types they create, which is why the types are written with their namespace:
 * inside the class the bare name means the method.
 */
#include "runtime/timeline/TimelineFactory.h"

#include "runtime/actors/SceneStageView.h"

namespace Quill::Timeline {

using Engine::MakePooled;
using std::move;

// Receives no children here; the caller fills it afterwards.
std::shared_ptr<Actions::Async::Sequence> TimelineFactory::Sequence() const {
    return MakePooled<Actions::Async::Sequence>(3);
}

// Built with the same argument as Sequence; the two differ only in the type created.
std::shared_ptr<Actions::Async::Parallel> TimelineFactory::Parallel() const {
    return MakePooled<Actions::Async::Parallel>(3);
}

// Each call gives an action with its own completion flag. That flag is not reset, so waiting
// afresh takes a new object and not a second run of an old one.
std::shared_ptr<Timeline::WaitAny> TimelineFactory::WaitAny() const { return MakePooled<Timeline::WaitAny>(); }

// The seconds are stored as given and rounded when the action runs: 0.25 becomes 250 ms.
std::shared_ptr<Timeline::WaitSeconds> TimelineFactory::WaitSeconds(float seconds) const {
    return MakePooled<Timeline::WaitSeconds>(seconds);
}

// The sign matters: a positive value also plays a sound when the action runs.
std::shared_ptr<Timeline::DoChangeLevelProgress> TimelineFactory::DoChangeLevelProgress(float progress) const {
    return MakePooled<Timeline::DoChangeLevelProgress>(progress);
}

// The int32_t is also the type the action broadcasts, so changing it here means changing the
// listeners as well.
std::shared_ptr<Timeline::DoChangeLevelCurrentPoint> TimelineFactory::DoChangeLevelCurrentPoint(int32_t current) const {
    return MakePooled<Timeline::DoChangeLevelCurrentPoint>(current);
}

// The action shares ownership of the loader and the container, so both stay alive until it has
// run. The spawned view appears in the caller's own container.
std::shared_ptr<Stages::SpawnStage> TimelineFactory::SpawnStage(
    std::string stageId, AssetLoaderPtr assetLoader,
    std::shared_ptr<Lua::Stages::StageViewContainer> stageViewContainer) const {
    return MakePooled<Stages::SpawnStage>(move(stageId), move(assetLoader), move(stageViewContainer));
}

// Listening starts when the action runs and not when it is built, so a broadcast made in between
// does not count.
std::shared_ptr<Stages::ClickToPlay> TimelineFactory::ClickToPlay() const { return MakePooled<Stages::ClickToPlay>(); }

// Counterpart of ClickToPlay: this one sends an event and completes at once, where the other waits
// for one.
std::shared_ptr<Stages::StopPlaying> TimelineFactory::StopPlaying() const { return MakePooled<Stages::StopPlaying>(); }

// Only announces the end of the level; what follows is up to the listeners.
std::shared_ptr<Flow::LevelCompleted> TimelineFactory::LevelCompleted() const { return MakePooled<Flow::LevelCompleted>(); }

// Separate from LevelCompleted because it broadcasts a different event.
std::shared_ptr<Flow::LevelFail> TimelineFactory::LevelFail() const { return MakePooled<Flow::LevelFail>(); }

// Reveals the stage: the overlay covers the screen first and then clears. The action completes at
// once, so a sequence needs a wait after it to hold back its next step.
std::shared_ptr<Flow::DoFadeOut> TimelineFactory::DoFadeOut(float duration) const {
    return MakePooled<Flow::DoFadeOut>(duration);
}

// Covers the screen. Like DoFadeOut it does not wait for the fade.
std::shared_ptr<Flow::DoFadeIn> TimelineFactory::DoFadeIn(float duration) const {
    return MakePooled<Flow::DoFadeIn>(duration);
}

// The view is held weakly: the action does not keep it alive, and it fails if the view is gone
// when it runs.
std::shared_ptr<Flow::SetActiveMapObject> TimelineFactory::SetActiveMapObject(StageViewRef stage, std::string name,
                                                                          float duration) const {
    return MakePooled<Flow::SetActiveMapObject>(move(stage), move(name), duration);
}

// Without a duration the voice is left to play out.
std::shared_ptr<Flow::PlaySound> TimelineFactory::PlaySound(std::string name) const {
    return MakePooled<Flow::PlaySound>(move(name));
}

// Giving a duration selects the stopping variant, even when it is 0: the voice is then stopped
// after a delay of 0 ms and not left to play.
std::shared_ptr<Flow::PlaySound> TimelineFactory::PlaySound(std::string name, float duration) const {
    return MakePooled<Flow::PlaySound>(move(name), duration);
}

// The actor's id comes before the template's. Both are strings, so swapping them still compiles.
std::shared_ptr<Actors::SpawnActor> TimelineFactory::SpawnActor(StagePtr stage, std::string actorId,
                                                                std::string templateId,
                                                                AssetLoaderPtr assetLoader) const {
    return MakePooled<Actors::SpawnActor>(move(stage), move(actorId), move(templateId), move(assetLoader));
}

// Actor first, then animation; the compiler cannot tell these two apart either.
std::shared_ptr<Actors::PlayAnimation> TimelineFactory::PlayAnimation(StagePtr stage, std::string actorId,
                                                                      std::string animName, bool loop) const {
    return MakePooled<Actors::PlayAnimation>(move(stage), move(actorId), move(animName), loop);
}

std::shared_ptr<Actors::MoveTo> TimelineFactory::MoveTo(StagePtr stage, StageViewRef stageView, std::string actorId,
                                                        std::string toPoint, float duration) const {
    // The closing false is all that separates this from MoveToNoWaitingTime, which passes true to
    // the same action.
    return MakePooled<Actors::MoveTo>(move(stage), stageView, move(actorId), move(toPoint), duration, false);
}

std::shared_ptr<Actors::MoveTo> TimelineFactory::MoveToNoWaitingTime(StagePtr stage, StageViewRef stageView,
                                                                     std::string actorId, std::string toPoint,
                                                                     float duration) const {
    // Same arguments in the same order as MoveTo, apart from the flag.
    return MakePooled<Actors::MoveTo>(move(stage), stageView, move(actorId), move(toPoint), duration, true);
}

std::shared_ptr<Actors::ChangeSkin> TimelineFactory::ChangeSkin(StagePtr stage, std::string actorId,
                                                                std::string skinName) const {
    return MakePooled<Actors::ChangeSkin>(move(stage), move(actorId), move(skinName));
}

// The order is passed on unchanged, with no range check here.
std::shared_ptr<Actors::SetSortingOrder> TimelineFactory::SetSortingOrder(StagePtr stage, std::string actorId,
                                                                          int32_t orderLayer) const {
    return MakePooled<Actors::SetSortingOrder>(move(stage), move(actorId), orderLayer);
}

// One factor per axis and no duration; DoScaleByTime takes a single factor and a time.
std::shared_ptr<Actors::SetLocalScale> TimelineFactory::SetLocalScale(StagePtr stage, std::string actorId, float scaleX,
                                                                      float scaleY, float scaleZ) const {
    return MakePooled<Actors::SetLocalScale>(move(stage), move(actorId), scaleX, scaleY, scaleZ);
}

std::shared_ptr<Actors::DoScaleByTime> TimelineFactory::DoScaleByTime(StagePtr stage, std::string actorId, float scale,
                                                                      float duration) const {
    return MakePooled<Actors::DoScaleByTime>(move(stage), move(actorId), scale, duration);
}

// No side is passed, so a script cannot name the direction here.
std::shared_ptr<Actors::DoFlipFace> TimelineFactory::DoFlipFace(StagePtr stage, std::string actorId) const {
    return MakePooled<Actors::DoFlipFace>(move(stage), move(actorId));
}

// The mode stays a plain integer on its way through, so an unknown value is not caught here.
std::shared_ptr<Actors::SetMaskMode> TimelineFactory::SetMaskMode(StagePtr stage, std::string actorId,
                                                                  int32_t mode) const {
    return MakePooled<Actors::SetMaskMode>(move(stage), move(actorId), mode);
}

// The duration comes before the two offsets. All three are floats, so a wrong order compiles
// silently.
std::shared_ptr<Camera::FollowSingleActor> TimelineFactory::FollowSingleActor(CameramanPtr cameraman, StagePtr stage,
                                                                              std::string actorId, float duration,
                                                                              float offsetX, float offsetY) const {
    return MakePooled<Camera::FollowSingleActor>(move(cameraman), move(stage), move(actorId), duration, offsetX,
                                                  offsetY);
}

// Takes no actor, unlike FollowSingleActor: the cameraman is all it is given.
std::shared_ptr<Camera::UnFollowActor> TimelineFactory::UnFollowActor(CameramanPtr cameraman) const {
    return MakePooled<Camera::UnFollowActor>(move(cameraman));
}

// The position is given as the name of a point of the stage view and not as coordinates.
std::shared_ptr<Camera::SetCameraPosition> TimelineFactory::SetCameraPosition(CameramanPtr cameraman,
                                                                              StageViewRef stageView,
                                                                              std::string pointName) const {
    return MakePooled<Camera::SetCameraPosition>(move(cameraman), stageView, move(pointName));
}

// Left comes before right; the pair is neither sorted nor compared here.
std::shared_ptr<Camera::SetHorizontalLimit> TimelineFactory::SetHorizontalLimit(CameramanPtr cameraman,
                                                                                float limitPointLeft,
                                                                                float limitPointRight) const {
    return MakePooled<Camera::SetHorizontalLimit>(move(cameraman), limitPointLeft, limitPointRight);
}

// Top comes before bottom, so the larger-or-smaller order of the pair is the caller's concern.
std::shared_ptr<Camera::SetVerticalLimit> TimelineFactory::SetVerticalLimit(CameramanPtr cameraman, float limitPointTop,
                                                                            float limitPointBottom) const {
    return MakePooled<Camera::SetVerticalLimit>(move(cameraman), limitPointTop, limitPointBottom);
}

// Takes both ends of the change, whereas DoScale is given only a target.
std::shared_ptr<Camera::SetUnitSize> TimelineFactory::SetUnitSize(CameramanPtr cameraman, float start, float end,
                                                                  float duration) const {
    return MakePooled<Camera::SetUnitSize>(move(cameraman), start, end, duration);
}

std::shared_ptr<Camera::DoScale> TimelineFactory::DoScale(CameramanPtr cameraman, float target, float duration) const {
    return MakePooled<Camera::DoScale>(move(cameraman), target, duration);
}

// Pairs a target name with a duration; SetCameraPosition takes a name alone.
std::shared_ptr<Camera::MovingToTarget> TimelineFactory::MovingToTarget(CameramanPtr cameraman, StageViewRef stageView,
                                                                        std::string target, float duration) const {
    return MakePooled<Camera::MovingToTarget>(move(cameraman), stageView, move(target), duration);
}

}  // namespace Quill::Timeline
