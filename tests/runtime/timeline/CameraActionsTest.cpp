/*
 * Executes the factory's camera actions and reads the outcome from the camera object, the rig that
 * follows targets and the component that holds the view size. An action hands its request to the
 * cameraman, and the rig carries it out over the following frames, so most checks come after some
 * steps. Tasks may end before the motion does, or be cancelled without stopping it. Unlike actor
 * moves, camera actions that need a stage view fault when given none.
 */
#include "runtime/actors/Cameraman2D.h"
#include "runtime/timeline/TimelineFactory.h"
#include "tests/runtime/actors/StageFixture.h"

namespace {

using namespace Quill::Timeline;
using Engine::Task;
using Engine::Vec2;
using Engine::Vec3;

class CameraActionsTest : public Testing::StageFixture {
protected:
    // Stepping one frame here lets the tests begin with a rig that has started; the one that
    // compares first frames makes a new rig for itself.
    CameraActionsTest() {
        factory.SpawnStage("Forest", loader, view)->Execute({}).Forget();
        Step();  // the rig starts
    }

    Vec2 CameraPosition() const { return cameraObject.GetTransform().Position().XY(); }

    TimelineFactory factory;
    std::shared_ptr<Quill::Actors::Camera::Cameraman2D> camera = std::make_shared<Quill::Actors::Camera::Cameraman2D>();
    Engine::CancellationSource cancel;
};

TEST_F(CameraActionsTest, FollowSingleActorWaitsItsDurationThenKeepsFollowing) {
    Quill::Actors::SceneActor& hero = AddActor("Hero", {6, 0, 0});
    // The arguments after the id are a duration of 0.5 and offsets of 0 and 1. The offset explains
    // the y of 1 below although the hero stands at 0.
    Task<> follow = factory.FollowSingleActor(camera, stage, "Hero", 0.5f, 0, 1)->Execute({});
    StepSeconds(0.45);
    EXPECT_FALSE(follow.IsCompleted());
    StepSeconds(0.1);
    EXPECT_TRUE(follow.IsSucceeded());
    hero.Transform().SetPosition({-6, 0, 0});
    Step(10);
    EXPECT_NEAR(CameraPosition().x, -6, 0.01f);
    EXPECT_NEAR(CameraPosition().y, 1, 0.01f);
}

// Even without a duration the task ends only with the next frame, so the test steps once before
// looking at it.
TEST_F(CameraActionsTest, FollowWithZeroDurationFollowsAtFullInfluenceAtOnce) {
    AddActor("Hero", {6, 0, 0});
    Task<> follow = factory.FollowSingleActor(camera, stage, "Hero", 0, 0, 0)->Execute({});
    Step();
    EXPECT_TRUE(follow.IsSucceeded());
    Step(5);
    EXPECT_NEAR(CameraPosition().x, 6, 0.01f);
}

TEST_F(CameraActionsTest, FollowingAMissingActorFailsAfterTheCameraDroppedItsTargets) {
    factory.FollowSingleActor(camera, stage, "Hero", 0, 0, 0)->Execute({}).Forget();
    AddActor("Hero", {6, 0, 0});
    factory.FollowSingleActor(camera, stage, "Hero", 0, 0, 0)->Execute({}).Forget();
    rig.SetBlockSmoothFollow(true);
    // The camera lets go of its targets and clears the block on smooth following before it looks
    // for the actor. After the failure it therefore follows nobody: the earlier target is not
    // restored.
    Task<> follow = factory.FollowSingleActor(camera, stage, "Ghost", 1, 0, 0)->Execute({});
    EXPECT_TRUE(follow.IsFaulted());
    EXPECT_THROW(follow.Result(), std::invalid_argument);
    EXPECT_TRUE(log.Contains("Actor id not found: Ghost", Engine::LogLevel::Error));
    EXPECT_EQ(rig.TargetCount(), 0u);
    EXPECT_FALSE(rig.IsBlockSmoothFollow());
}

// The jump also ends the following of the hero, or the ten frames would pull the camera towards x
// = 6. An unknown point counts as (0, 0) and takes effect at once, with no frame stepped.
TEST_F(CameraActionsTest, SetCameraPositionJumpsAndHolds) {
    AddActor("Hero", {6, 0, 0});
    factory.FollowSingleActor(camera, stage, "Hero", 0, 0, 0)->Execute({}).Forget();
    factory.SetCameraPosition(camera, view->StageView.Get(), "Left")->Execute({}).Forget();
    Step(10);
    EXPECT_EQ(cameraObject.GetTransform().Position(), (Vec3{-3, 1, -10}));
    factory.SetCameraPosition(camera, view->StageView.Get(), "Nowhere")->Execute({}).Forget();
    EXPECT_EQ(CameraPosition(), (Vec2{0, 0}));
}

// The rig's first frame does not undo what a script did before it: the same camera script ends at
// the same place whether its first action runs on a new rig's first frame or on its thirtieth.
TEST_F(CameraActionsTest, ACameraScriptEndsAlikeOnTheRigsFirstFrameAndItsThirtieth) {
    auto play = [this](int framesBefore) {
        Engine::GameObject& copy = world().Instantiate(cameraObject);  // a new rig, the current one
        auto cameraman = std::make_shared<Quill::Actors::Camera::Cameraman2D>();
        Step(framesBefore);
        // The limits of -2 and 2 do not hold back the jump to "Left" at x = -3, so the expected
        // end is -3 in both runs.
        factory.SetHorizontalLimit(cameraman, -2, 2)->Execute({}).Forget();
        factory.SetCameraPosition(cameraman, view->StageView.Get(), "Left")->Execute({}).Forget();
        Step(60);
        const Vec2 at = copy.GetTransform().Position().XY();
        // The copy has to be gone before the next call makes its own, which is why a frame is
        // stepped after Destroy.
        world().Destroy(copy);
        Step();
        return at;
    };
    EXPECT_EQ(play(0), (Vec2{-3, 1}));
    EXPECT_EQ(play(29), (Vec2{-3, 1}));
}

// Following is called off before any frame has run, so the camera has not left the origin.
TEST_F(CameraActionsTest, UnFollowActorStopsTheCamera) {
    AddActor("Hero", {6, 0, 0});
    factory.FollowSingleActor(camera, stage, "Hero", 0, 0, 0)->Execute({}).Forget();
    factory.UnFollowActor(camera)->Execute({}).Forget();
    Step(10);
    EXPECT_EQ(CameraPosition(), (Vec2{0, 0}));
}

TEST_F(CameraActionsTest, VerticalLimitsKeepTheTargetBetweenTopAndBottom) {
    AddActor("Hero", {0, 8, 0});
    // The top limit comes first, then the bottom one; the horizontal pair is left, then right. The
    // target is clamped on each axis by itself: (0, 8) becomes (0, 3) and (5, -8) becomes (1, -3).
    factory.SetVerticalLimit(camera, 3, -3)->Execute({}).Forget();
    factory.SetHorizontalLimit(camera, -1, 1)->Execute({}).Forget();
    factory.FollowSingleActor(camera, stage, "Hero", 0, 0, 0)->Execute({}).Forget();
    Step(10);
    EXPECT_EQ(rig.TargetPosition(), (Vec2{0, 3}));
    stage->GetActor("Hero")->Transform().SetPosition({5, -8, 0});
    Step(10);
    EXPECT_EQ(rig.TargetPosition(), (Vec2{1, -3}));
}

TEST_F(CameraActionsTest, SetUnitSizeTweensTheSizeAndWaitsForIt) {
    auto sizing = factory.SetUnitSize(camera, 4, 8, 1);
    Task<> run = sizing->Execute({});
    StepSeconds(0.5);
    EXPECT_FALSE(run.IsCompleted());
    // At half time the size is only required to lie strictly between 4 and 8, which leaves the
    // easing of the tween open.
    EXPECT_GT(fit.UnitsSize(), 4);
    EXPECT_LT(fit.UnitsSize(), 8);
    StepSeconds(0.6);
    EXPECT_TRUE(run.IsSucceeded());
    EXPECT_EQ(fit.UnitsSize(), 8);
    // A second run starts another tween but completes at its first check, the next frame.
    Task<> again = sizing->Execute({});
    EXPECT_FALSE(again.IsCompleted());
    Step();
    EXPECT_TRUE(again.IsSucceeded());
}

// The token stops the waiting task, not the tween: the size still reaches 8, so a cancelled script
// leaves the view at its final size.
TEST_F(CameraActionsTest, SetUnitSizeEndsOnCancellationWhileTheTweenGoesOn) {
    Task<> run = factory.SetUnitSize(camera, 4, 8, 1)->Execute(cancel.Token());
    Step();
    cancel.Cancel();
    Step();
    EXPECT_TRUE(run.IsCanceled());
    StepSeconds(1);
    EXPECT_EQ(fit.UnitsSize(), 8);
}

TEST_F(CameraActionsTest, DoScaleIsRelativeExceptForMinusOne) {
    // A positive target multiplies the current size of 10, giving 10 for 1 and 5 for 0.5. For -1
    // no scaling is requested, so the recorded size and duration keep the zeros set just before.
    const std::tuple<float, float, float> cases[] = {{1, 10, 0.5f}, {0.5f, 5, 0.5f}, {-1, 0, 0}};
    for (auto [target, size, duration] : cases) {
        fit.SetUnitsSize(10);
        fit.lastScaleSize = fit.lastScaleDuration = 0;
        EXPECT_TRUE(factory.DoScale(camera, target, 0.5f)->Execute({}).IsSucceeded());
        EXPECT_EQ(fit.lastScaleSize, size) << target;
        EXPECT_EQ(fit.lastScaleDuration, duration) << target;
    }
    EXPECT_EQ(fit.UnitsSize(), 12);  // the default size, restored at once
}

// Both glides finish their tasks at once and overlap in time. The second replaces the first, so
// the camera ends at "Right" with its own z of -10, and the block on smooth following set
// beforehand is still in place.
TEST_F(CameraActionsTest, TheLaterOfTwoGlidesWins) {
    rig.SetBlockSmoothFollow(true);
    EXPECT_TRUE(factory.MovingToTarget(camera, view->StageView.Get(), "Left", 1)->Execute({}).IsSucceeded());
    factory.MovingToTarget(camera, view->StageView.Get(), "Right", 1)->Execute({}).Forget();
    StepSeconds(1.1);
    EXPECT_EQ(cameraObject.GetTransform().Position(), (Vec3{4, 2, -10}));
    EXPECT_TRUE(rig.IsBlockSmoothFollow());
}

TEST_F(CameraActionsTest, CameraActionsGivenNoStageViewFail) {
    view->StageView->Dispose();
    // After this frame the stage view's object is gone, and `Get()` hands the actions a null view.
    Step();
    EXPECT_TRUE(factory.SetCameraPosition(camera, view->StageView.Get(), "Left")->Execute({}).IsFaulted());
    EXPECT_TRUE(factory.MovingToTarget(camera, view->StageView.Get(), "Left", 1)->Execute({}).IsFaulted());
}

}  // namespace
