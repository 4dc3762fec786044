/*
 * Drives the cameraman and observes the effect on the camera rig, the fitter and the camera's
 * transform. Calls change the rig's targets, limits or follow block at once, while the camera
 * itself moves only as frames are stepped, so position checks come after Step. The fixture's rig
 * and fitter must exist before the cameraman is built.
 */
#include "runtime/actors/Cameraman2D.h"
#include "tests/runtime/actors/StageFixture.h"

namespace {

using namespace Quill::Actors;
using namespace Quill::Actors::Camera;

class Cameraman2DTest : public Testing::StageFixture {
protected:
    // The rig clears its follow block when it starts; let it start first, as in a running scene.
    Cameraman2DTest() { Step(); }

    Cameraman2D cameraman;
    SceneActor& hero = AddActor("Hero", {8, 3, 0});

    Engine::Vec2 CameraPosition() const { return cameraObject.GetTransform().Position().XY(); }
};

// The hero stands at (8, 3), and the last two arguments shift the target by (1, -1), giving (9,
// 2). A leftover first target at x = -8 would pull the camera away from that.
TEST_F(Cameraman2DTest, FollowingAnActorMakesItTheOnlyTarget) {
    SceneActor& other = AddActor("Other", {-8, 0, 0});
    cameraman.FollowSingleActor(&other, 0, 0, 0);
    cameraman.FollowSingleActor(&hero, 0, 1, -1);
    EXPECT_EQ(rig.TargetCount(), 1u);
    Step(10);
    EXPECT_NEAR(CameraPosition().x, 9, 0.01f);
    EXPECT_NEAR(CameraPosition().y, 2, 0.01f);
}

// The old targets and the follow block are cleared before the null check throws, so a failed call
// still changes the rig.
TEST_F(Cameraman2DTest, FollowingNoActorFailsAfterDroppingTheTargets) {
    cameraman.FollowSingleActor(&hero, 0, 0, 0);
    rig.SetBlockSmoothFollow(true);
    EXPECT_THROW(cameraman.FollowSingleActor(nullptr, 0, 0, 0), std::invalid_argument);
    EXPECT_EQ(rig.TargetCount(), 0u);
    EXPECT_FALSE(rig.IsBlockSmoothFollow());
}

// Setting a position blocks following without removing targets, and keeps the camera's depth of
// -10. Following an actor again lifts the block.
TEST_F(Cameraman2DTest, SetPositionHoldsTheCameraEvenWithTargetsLeft) {
    cameraman.FollowSingleActor(&hero, 0, 0, 0);
    cameraman.SetPosition(-2, 5);
    Step(10);
    EXPECT_EQ(cameraObject.GetTransform().Position(), (Engine::Vec3{-2, 5, -10}));
    cameraman.FollowSingleActor(&hero, 0, 0, 0);
    Step(10);
    EXPECT_NEAR(CameraPosition().x, 8, 0.01f);
}

TEST_F(Cameraman2DTest, UnFollowActorStopsTheCameraWhereItIs) {
    cameraman.FollowSingleActor(&hero, 0, 0, 0);
    Step(10);
    cameraman.UnFollowActor();
    EXPECT_EQ(rig.TargetCount(), 0u);
    // Moved far away after the release, so a camera still following would leave x = 8.
    hero.Transform().SetPosition({-20, 0, 0});
    Step(10);
    EXPECT_NEAR(CameraPosition().x, 8, 0.01f);
}

// The hero at (8, 3) lies outside both limits, so the target is cut to x = 5 and y = 2.
TEST_F(Cameraman2DTest, LimitsClampTheCamerasTarget) {
    cameraman.SetHorizontalLimit({-5, 5});
    cameraman.SetVerticalLimit({2, -2});  // (top, bottom)
    cameraman.FollowSingleActor(&hero, 0, 0, 0);
    Step(10);
    EXPECT_EQ(rig.TargetPosition(), (Engine::Vec2{5, 2}));
    EXPECT_NEAR(CameraPosition().x, 5, 0.01f);
}

TEST_F(Cameraman2DTest, SizesGoToTheCameraFitter) {
    EXPECT_EQ(cameraman.UnitSize(), 10);
    cameraman.SetUnitSize(6);
    EXPECT_EQ(fit.UnitsSize(), 6);
    cameraman.ResetToDefaultSize();
    EXPECT_EQ(cameraman.UnitSize(), 12);
    cameraman.DoScaleCameraFit(4, 0.5f);
    EXPECT_EQ(fit.lastScaleSize, 4);
    EXPECT_EQ(fit.lastScaleDuration, 0.5f);
    EXPECT_EQ(&cameraman.Transform(), &cameraObject.GetTransform());
}

// Destroying the camera object takes the rig and fitter with it. An existing cameraman fails on
// its next use and a new one fails in its constructor; the fixture's references to them are
// invalid from here on.
TEST_F(Cameraman2DTest, ACameramanNeedsARigWithAFitter) {
    world().DestroyImmediate(cameraObject);
    EXPECT_THROW(cameraman.UnFollowActor(), std::logic_error);
    EXPECT_THROW(Cameraman2D(), std::logic_error);
}

}  // namespace
