/*
 * Declares the operations with which a script builds a level's timeline, in three groups: level
 * flow, actors and camera. They take plain values and the objects to act on, and hand back a
 * shared pointer to the concrete action type. Actors and points are named by strings, so no
 * spawned actor is needed to build an action on it. Stages, asset loaders and cameramen come as
 * shared pointers, stage views as plain pointers that own nothing.
 */
#pragma once
// The level script's source of actions ("timelineFactory"): one operation per action a script can
// build. It holds nothing; every operation returns a new action, which does nothing until it is
// executed.
#include "engine/core/Weak.h"
#include "runtime/actions/Composite.h"
#include "runtime/timeline/ActorActions.h"
#include "runtime/timeline/CameraActions.h"
#include "runtime/timeline/LevelFlowActions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quill::Timeline {

// Return types carry their namespace because inside the class a bare name such as WaitAny means
// the method, not the action type. A new operation named after its action needs the same
// qualification to compile.
class TimelineFactory {
public:
    using StagePtr = std::shared_ptr<Quill::Actors::IStage>;
    // Null when the script passes a stage view that was not spawned yet.
    using StageViewRef = Quill::Actors::IStageView*;
    using AssetLoaderPtr = std::shared_ptr<Lua::Stages::IStageAssetLoader>;
    using CameramanPtr = std::shared_ptr<Quill::Actors::Camera::ICameraman>;

    // Level flow.
    std::shared_ptr<Actions::Async::Sequence> Sequence() const;
    // Takes no children, like the sequence: the script has to add them through the returned
    // object.
    std::shared_ptr<Actions::Async::Parallel> Parallel() const;
    std::shared_ptr<Timeline::WaitAny> WaitAny() const;
    std::shared_ptr<Timeline::WaitSeconds> WaitSeconds(float seconds) const;
    std::shared_ptr<Timeline::DoChangeLevelProgress> DoChangeLevelProgress(float progress) const;
    std::shared_ptr<Timeline::DoChangeLevelCurrentPoint> DoChangeLevelCurrentPoint(int32_t current) const;
    // Shares the view container, while later operations take the view itself as a plain pointer. A
    // view read before this action has run can therefore be null, even though the script already
    // holds the action.
    std::shared_ptr<Stages::SpawnStage> SpawnStage(
        std::string stageId, AssetLoaderPtr assetLoader,
        std::shared_ptr<Lua::Stages::StageViewContainer> stageViewContainer) const;
    std::shared_ptr<Stages::ClickToPlay> ClickToPlay() const;
    std::shared_ptr<Stages::StopPlaying> StopPlaying() const;
    std::shared_ptr<Flow::LevelCompleted> LevelCompleted() const;
    std::shared_ptr<Flow::LevelFail> LevelFail() const;
    std::shared_ptr<Flow::DoFadeOut> DoFadeOut(float duration) const;
    std::shared_ptr<Flow::DoFadeIn> DoFadeIn(float duration) const;
    std::shared_ptr<Flow::SetActiveMapObject> SetActiveMapObject(StageViewRef stage, std::string name,
                                                             float duration) const;
    std::shared_ptr<Flow::PlaySound> PlaySound(std::string name) const;
    // Builds the same action type as the overload above; only the argument count tells them apart.
    // Code that takes the address of PlaySound must spell out the signature it wants, since the
    // bare name is ambiguous.
    std::shared_ptr<Flow::PlaySound> PlaySound(std::string name, float duration) const;

    // Actors.
    std::shared_ptr<Actors::SpawnActor> SpawnActor(StagePtr stage, std::string actorId, std::string templateId,
                                                   AssetLoaderPtr assetLoader) const;
    std::shared_ptr<Actors::PlayAnimation> PlayAnimation(StagePtr stage, std::string actorId, std::string animName,
                                                         bool loop) const;
    std::shared_ptr<Actors::MoveTo> MoveTo(StagePtr stage, StageViewRef stageView, std::string actorId,
                                           std::string toPoint, float duration) const;
    // Has the parameters and the return type of MoveTo, so the action's type does not tell the two
    // apart; any difference has to be set when the action is built.
    std::shared_ptr<Actors::MoveTo> MoveToNoWaitingTime(StagePtr stage, StageViewRef stageView, std::string actorId,
                                                        std::string toPoint, float duration) const;
    std::shared_ptr<Actors::ChangeSkin> ChangeSkin(StagePtr stage, std::string actorId, std::string skinName) const;
    std::shared_ptr<Actors::SetSortingOrder> SetSortingOrder(StagePtr stage, std::string actorId,
                                                             int32_t orderLayer) const;
    std::shared_ptr<Actors::SetLocalScale> SetLocalScale(StagePtr stage, std::string actorId, float scaleX,
                                                         float scaleY, float scaleZ) const;
    std::shared_ptr<Actors::DoScaleByTime> DoScaleByTime(StagePtr stage, std::string actorId, float scale,
                                                         float duration) const;
    std::shared_ptr<Actors::DoFlipFace> DoFlipFace(StagePtr stage, std::string actorId) const;
    std::shared_ptr<Actors::SetMaskMode> SetMaskMode(StagePtr stage, std::string actorId, int32_t mode) const;

    // Camera.
    std::shared_ptr<Camera::FollowSingleActor> FollowSingleActor(CameramanPtr cameraman, StagePtr stage,
                                                                 std::string actorId, float duration, float offsetX,
                                                                 float offsetY) const;
    std::shared_ptr<Camera::UnFollowActor> UnFollowActor(CameramanPtr cameraman) const;
    std::shared_ptr<Camera::SetCameraPosition> SetCameraPosition(CameramanPtr cameraman, StageViewRef stageView,
                                                                 std::string pointName) const;
    std::shared_ptr<Camera::SetHorizontalLimit> SetHorizontalLimit(CameramanPtr cameraman, float limitPointLeft,
                                                                   float limitPointRight) const;
    // Top comes before bottom. Both are floats, so a swapped pair, (-5, 5) for (5, -5), still
    // compiles.
    std::shared_ptr<Camera::SetVerticalLimit> SetVerticalLimit(CameramanPtr cameraman, float limitPointTop,
                                                               float limitPointBottom) const;
    // The caller gives both ends of the change, where DoScale takes only a target. In a call such
    // as (cameraman, 5, 8, 2) the duration is the last number.
    std::shared_ptr<Camera::SetUnitSize> SetUnitSize(CameramanPtr cameraman, float start, float end,
                                                     float duration) const;
    std::shared_ptr<Camera::DoScale> DoScale(CameramanPtr cameraman, float target, float duration) const;
    std::shared_ptr<Camera::MovingToTarget> MovingToTarget(CameramanPtr cameraman, StageViewRef stageView,
                                                           std::string target, float duration) const;
};

}  // namespace Quill::Timeline
