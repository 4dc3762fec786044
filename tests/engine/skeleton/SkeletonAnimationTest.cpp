/*
 * Exercises a skeleton animation component on a live game object: a frame step advances the
 * playback state, the state poses the bones and slots, and the renderer turns that pose into a
 * world-space mesh. The tests share one fixture, which loads the hero data and creates the object
 * anew for each test. Most expected numbers come from the "swing" animation, which turns the
 * middle bone from 90 degrees to 135 after half a second and 180 after one.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/time/Time.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/common/EngineFixture.h"
#include "tests/engine/skeleton/SkeletonTestData.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class SkeletonAnimationTest : public Testing::EngineFixture {
protected:
    std::shared_ptr<const SkeletonData> data = Testing::LoadHero();
    GameObject& hero = world().CreateObject("hero");

    // The settings take the skin before the animation, the reverse of this helper's parameters.
    // The shared data pointer is copied, so one test may call this repeatedly.
    SkeletonAnimation& Animate(std::string animation, std::string skin = {}) {
        return hero.AddComponent<SkeletonAnimation>(
            SkeletonAnimationSettings{data, std::move(skin), std::move(animation), true});
    }
    static float MidRotation(const SkeletonAnimation& animation) { return animation.GetSkeleton().Bones()[1].rotation; }
};

TEST_F(SkeletonAnimationTest, StartsPosedAndAdvancesByScaledFrameTime) {
    auto& animation = Animate("swing");
    EXPECT_FLOAT_EQ(MidRotation(animation), 90);
    StepSeconds(0.5);
    EXPECT_NEAR(MidRotation(animation), 135, 0.01f);
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_NEAR(MidRotation(animation), 135, 0.01f);
}

TEST_F(SkeletonAnimationTest, UnknownInitialAnimationOrSkinThrowsAndAddsNothing) {
    EXPECT_THROW(Animate("fly"), SkeletonError);
    EXPECT_THROW(Animate("swing", "ninja"), SkeletonError);
    // The component must not stay behind on the object when its settings are rejected.
    EXPECT_EQ(hero.GetComponent<SkeletonAnimation>(), nullptr);
    EXPECT_THROW(hero.AddComponent<SkeletonAnimation>(SkeletonAnimationSettings{}), std::invalid_argument);
}

TEST_F(SkeletonAnimationTest, InitialSkinShowsAtOnce) {
    auto& animation = Animate("", "pirate");
    EXPECT_EQ(animation.GetSkeleton().Slots()[2].attachment->kind, AttachmentKind::Polygon);
}

TEST_F(SkeletonAnimationTest, ApplyStateShowsANewAnimationBeforeTheNextFrame) {
    auto& animation = Animate("grow");
    Step();
    animation.GetAnimationState().SetAnimation(0, "swing", false);
    // SetAnimation and Update change the playback state; ApplyState then carries it over to the
    // bones without waiting for a frame.
    animation.GetAnimationState().Update(1);
    animation.ApplyState();
    EXPECT_FLOAT_EQ(MidRotation(animation), 180);
    EXPECT_FLOAT_EQ(animation.GetSkeleton().Bones()[0].scale.x, 2);  // the grow pose is undone
}

TEST_F(SkeletonAnimationTest, ACopyPlaysOnFromTheSamePoseOnItsOwn) {
    auto& animation = Animate("swing");
    StepSeconds(0.25);
    GameObject& copy = world().Instantiate(hero);
    auto* copied = copy.GetComponent<SkeletonAnimation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(MidRotation(*copied), MidRotation(animation));
    copied->GetAnimationState().SetAnimation(0, "grow", true);
    StepSeconds(0.25);
    EXPECT_EQ(animation.GetAnimationState().GetCurrent(0)->AnimationName(), "swing");
    EXPECT_NEAR(MidRotation(animation), 135, 0.01f);
    // The copy was at 112.5 degrees; "grow" does not turn this bone, so it returns to its setup
    // 90.
    EXPECT_FLOAT_EQ(MidRotation(*copied), 90);
}

TEST_F(SkeletonAnimationTest, RendererPlacesTheSkeletonByItsObjectsWorldTransform) {
    GameObject& stage = world().CreateObject("stage");
    stage.GetTransform().SetLocalPosition({0, 10, 0});
    // With false the hero keeps its local position, which puts it at y = 10 under the stage.
    hero.GetTransform().SetParent(&stage.GetTransform(), false);
    hero.GetTransform().SetLocalScale({-1, 1, 1});  // facing the other way
    Animate("");
    auto& renderer =
        hero.AddComponent<SkeletonRenderer>(SkeletonRendererSettings{"Actors", 3, MaskInteraction::VisibleInsideMask});
    SkeletonMesh mesh;
    renderer.BuildMesh(mesh);
    // Four body corners, the head's centre with 16 rim points, then four hat corners; hence the
    // head centre at index 4.
    ASSERT_EQ(mesh.vertices.size(), 4u + 17u + 4u);
    const Vec2 headCentre = mesh.vertices[4].position;
    EXPECT_NEAR(headCentre.x, -3, 1e-4f);
    EXPECT_NEAR(headCentre.y, 12, 1e-4f);
    Bounds bounds = renderer.GetBounds();
    EXPECT_NEAR(bounds.center.x - bounds.extents.x, -4, 1e-4f);  // the head's far edge, 1 unit across at scale 2
    EXPECT_EQ(renderer.SortingLayerName(), "Actors");
}

TEST_F(SkeletonAnimationTest, RendererWithoutAnimationDrawsNothing) {
    hero.GetTransform().SetLocalPosition({2, 3, 0});
    auto& renderer = hero.AddComponent<SkeletonRenderer>();
    SkeletonMesh mesh;
    // Leftover vertices show that BuildMesh clears the mesh even with nothing to draw.
    mesh.vertices.resize(3);
    renderer.BuildMesh(mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_EQ(renderer.GetBounds().center, (Vec3{2, 3, 0}));
}

}  // namespace
