/*
 * Drives a camera rig in a test world and checks where the camera settles once frames have been
 * stepped. The fixture gives every test a camera with a fast rig; tests place actors, register
 * their transforms as targets and step time forward. Two values are compared: the rig's target
 * position, which is the weighted and clamped goal, and the camera's own position, which
 * approaches that goal smoothly. Both change as frames run, so checks come after a step.
 */
#include "engine/camera/CameraRig2D.h"

#include "engine/time/Time.h"
#include "tests/common/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

constexpr float kTolerance = 0.01f;

class CameraRig2DTest : public Testing::EngineFixture {
protected:
    // Must stay above the rig: members are initialised in declaration order, and the rig is added
    // to this camera.
    GameObject& camera = world().CreateObject("camera");
    // Fast enough to be within a hundredth of the target after a few frames.
    CameraRig2D& rig = camera.AddComponent<CameraRig2D>(CameraRig2DSettings{{600, 600}});

    CameraRig2DTest() { camera.GetTransform().SetPosition({0, 0, -10}); }

    Transform& Actor(Vec2 position) {
        GameObject& actor = world().CreateObject("actor");
        actor.GetTransform().SetPosition({position.x, position.y, 0});
        return actor.GetTransform();
    }
    Vec2 CameraPosition() { return camera.GetTransform().Position().XY(); }
    void ExpectCameraAt(Vec2 expected) {
        EXPECT_NEAR(CameraPosition().x, expected.x, kTolerance);
        EXPECT_NEAR(CameraPosition().y, expected.y, kTolerance);
    }
};

TEST_F(CameraRig2DTest, OneTargetIsFollowedSmoothlyUntilTheCameraArrives) {
    GameObject& slowCamera = world().CreateObject("slow camera");
    auto& slow = slowCamera.AddComponent<CameraRig2D>(CameraRig2DSettings{{4, 2}});
    slow.AddCameraTarget(Actor({10, 10}));
    // Follow speeds 4 and 2 over half a second give exponents 2 and 1, so the camera should stand
    // near 8.65 on x and 6.32 on y.
    StepSeconds(0.5);
    // e^-2 of the gap remains on x, e^-1 on y.
    EXPECT_NEAR(slowCamera.GetTransform().Position().x, 10 * (1 - std::exp(-2.0f)), kTolerance);
    EXPECT_NEAR(slowCamera.GetTransform().Position().y, 10 * (1 - std::exp(-1.0f)), kTolerance);
    // After 8.5 seconds in all, the slower axis has 10 * e^-17 left to go, far below the
    // tolerance.
    StepSeconds(8);
    EXPECT_NEAR(slowCamera.GetTransform().Position().x, 10, kTolerance);
    EXPECT_NEAR(slowCamera.GetTransform().Position().y, 10, kTolerance);
}

TEST_F(CameraRig2DTest, TheCameraKeepsItsDepth) {
    rig.AddCameraTarget(Actor({10, 10}));
    Step(10);
    // Actors stand at z 0, so a follow that included depth would pull the camera off -10. Exact
    // equality holds because z is not smoothed.
    EXPECT_EQ(camera.GetTransform().Position().z, -10);
}

TEST_F(CameraRig2DTest, FollowRunsOnScaledTime) {
    rig.AddCameraTarget(Actor({10, 0}));
    // With time scaled to zero the follow advances by nothing, however many frames run.
    Time::SetTimeScale(0);
    Step(10);
    ExpectCameraAt({0, 0});
}

TEST_F(CameraRig2DTest, TwoTargetsPullInProportionToTheirInfluence) {
    rig.AddCameraTarget(Actor({0, 0}), {.horizontalInfluence = 1, .verticalInfluence = 1});
    rig.AddCameraTarget(Actor({10, 8}), {.horizontalInfluence = 3, .verticalInfluence = 1});
    Step(10);
    // Each axis has its own weighted mean: x is (0 * 1 + 10 * 3) / 4 = 7.5, y is (0 * 1 + 8 * 1) /
    // 2 = 4.
    ExpectCameraAt({7.5f, 4});
}

TEST_F(CameraRig2DTest, InfluenceGrowsOverTheDurationAndShrinksOnRemoval) {
    rig.AddCameraTarget(Actor({0, 0}));
    Transform& late = Actor({10, 0});
    rig.AddCameraTarget(late, {.duration = 2});
    StepSeconds(1);
    EXPECT_NEAR(rig.TargetPosition().x, 5 / 1.5f, kTolerance);  // at half influence
    // Now 2.5 seconds in, past the duration of 2: influence stops at 1, giving 10 / 2 = 5.
    StepSeconds(1.5);
    EXPECT_NEAR(rig.TargetPosition().x, 5, kTolerance);
    // Removal over a duration keeps the target in the mean while it fades. Halfway through it
    // weighs 0.5 again, so x is 10 * 0.5 / 1.5.
    rig.RemoveCameraTarget(late, 1);
    StepSeconds(0.5);
    EXPECT_NEAR(rig.TargetPosition().x, 5 / 1.5f, kTolerance);
    // 1.1 seconds after the removal the fade of 1 second is over, and the entry itself has to be
    // gone.
    StepSeconds(0.6);
    EXPECT_EQ(rig.TargetCount(), 1u);
    ExpectCameraAt({0, 0});
}

TEST_F(CameraRig2DTest, ALoneGrowingTargetIsApproachedGraduallyNotJumpedTo) {
    rig.AddCameraTarget(Actor({10, 0}), {.duration = 1});
    Step();
    // A weighted mean of one target is its full position at any influence above zero, 10 * w / w,
    // so influence must also slow the approach here.
    EXPECT_LT(CameraPosition().x, 1);
    StepSeconds(1.1);
    ExpectCameraAt({10, 0});
}

TEST_F(CameraRig2DTest, OffsetsAreAddedToTheTargetPosition) {
    rig.AddCameraTarget(Actor({2, 3}), {.offset = {1, -1}});
    Step(10);
    ExpectCameraAt({3, 2});
}

TEST_F(CameraRig2DTest, BlockFlagKeepsTheCameraWhereItWasPut) {
    rig.AddCameraTarget(Actor({10, 0}));
    Step();
    rig.SetBlockSmoothFollow(true);
    // Placed by hand while blocked. The rig must neither pull it back nor move it on until the
    // block is lifted.
    camera.GetTransform().SetPosition({-4, 1, -10});
    Step(30);
    ExpectCameraAt({-4, 1});
    rig.SetBlockSmoothFollow(false);
    Step(10);
    ExpectCameraAt({10, 0});
}

// A rig starts unblocked, and a block set before its first frame holds through it.
TEST_F(CameraRig2DTest, WakingClearsTheBlockFlagAndTheFirstFrameKeepsALaterOne) {
    rig.SetBlockSmoothFollow(true);
    // The copied rig had its flag set, yet the copy reads false, because waking clears it.
    EXPECT_FALSE(world().Instantiate(camera).GetComponent<CameraRig2D>()->IsBlockSmoothFollow());
    rig.AddCameraTarget(Actor({10, 0}));
    Step(10);
    EXPECT_TRUE(rig.IsBlockSmoothFollow());
    ExpectCameraAt({0, 0});
}

TEST_F(CameraRig2DTest, LimitsClampTheTargetPosition) {
    struct Case {
        Vec2 actor, horizontal, vertical, expected;
    } cases[] = {
        {{8, 0}, {-5, 5}, {100, -100}, {5, 0}},
        {{-8, 0}, {-5, 5}, {100, -100}, {-5, 0}},
        {{0, 8}, {-5, 5}, {3, -3}, {0, 3}},  // vertical limit is (top, bottom)
        {{0, -8}, {-5, 5}, {3, -3}, {0, -3}},
        {{8, 8}, {5, -5}, {-3, 3}, {5, 3}},  // reversed pairs still bound the range between their ends
        {{2, 1}, {-5, 5}, {3, -3}, {2, 1}},
    };
    for (const Case& c : cases) {
        // Actors of earlier cases still exist in the world; left registered, they would be
        // averaged into this case's goal.
        rig.RemoveAllCameraTargets();
        rig.SetHorizontalLimit(c.horizontal);
        rig.SetVerticalLimit(c.vertical);
        rig.AddCameraTarget(Actor(c.actor));
        Step(10);
        EXPECT_NEAR(rig.TargetPosition().x, c.expected.x, kTolerance) << c.actor.x << ", " << c.actor.y;
        EXPECT_NEAR(rig.TargetPosition().y, c.expected.y, kTolerance) << c.actor.x << ", " << c.actor.y;
        ExpectCameraAt(c.expected);
    }
}

TEST_F(CameraRig2DTest, ADestroyedTargetIsDroppedAndTheOthersFollowed) {
    rig.AddCameraTarget(Actor({0, 0}));
    Transform& doomed = Actor({10, 0});
    rig.AddCameraTarget(doomed);
    Step(10);
    ExpectCameraAt({5, 0});
    // The rig isn't told of this. It has to notice that the target is gone, and the mean of 0 and
    // 10 falls back to 0.
    Destroy(doomed.Owner());
    Step(10);
    EXPECT_EQ(rig.TargetCount(), 1u);
    ExpectCameraAt({0, 0});
}

TEST_F(CameraRig2DTest, AddingAKnownTargetUpdatesItInsteadOfDoublingIt) {
    Transform& actor = Actor({4, 0});
    rig.AddCameraTarget(actor);
    rig.AddCameraTarget(actor, {.offset = {0, 2}});
    Step(10);
    EXPECT_EQ(rig.TargetCount(), 1u);
    // A second entry for the same actor would average the offsets and end at y 1 instead of 2.
    ExpectCameraAt({4, 2});
}

TEST_F(CameraRig2DTest, CurrentIsTheLatestRigAndClearsWhenItIsDestroyed) {
    Step();
    EXPECT_EQ(CameraRig2D::Current(), &rig);
    GameObject& other = world().CreateObject("other camera");
    auto& second = other.AddComponent<CameraRig2D>();
    Step();
    EXPECT_EQ(CameraRig2D::Current(), &second);
    EXPECT_TRUE(log.Contains("A second camera rig woke on other camera", LogLevel::Warning));
    Destroy(other);
    Step();
    // The first rig is still alive, but Current does not fall back to it.
    EXPECT_EQ(CameraRig2D::Current(), nullptr);
}

TEST_F(CameraRig2DTest, ACopiedRigFollowsTheCopiesOfTargetsInsideItsTree) {
    GameObject& marker = world().CreateObject("marker", &camera.GetTransform());
    marker.GetTransform().SetLocalPosition({3, 0, 0});
    rig.AddCameraTarget(marker.GetTransform());
    GameObject& copy = world().Instantiate(camera);
    // Tells the two references apart: had the copied rig kept pointing at the original marker, it
    // would lose its target here too.
    Destroy(marker);
    Step(10);
    EXPECT_EQ(copy.GetComponent<CameraRig2D>()->TargetCount(), 1u);
    EXPECT_EQ(rig.TargetCount(), 0u);
}

}  // namespace
