/*
 * Checks the graphic and animator components of a skeletal hero against the engine's renderer and
 * skeleton animation that they control. Each test uses a fresh hero copied from the fixture's
 * template, playing "idle" at the start. Expected sizes, durations and bone positions follow from
 * the skeleton JSON in the fixture header, so changing that text changes the numbers here.
 */
#include "engine/skeleton/SkeletonData.h"
#include "tests/runtime/actors/StageFixture.h"

namespace {

using namespace Quill::Actors;
using namespace Quill::Actors::Skeletal;
using Engine::LogLevel;
using Engine::MaskInteraction;

class SkeletalActorTest : public Testing::StageFixture {
protected:
    // Has to be declared before the three references below, which are looked up on its object as
    // the members are initialised in order.
    SceneActor& hero = AddActor("Hero");
    SkeletalGraphic& graphic = *hero.Owner().GetComponent<SkeletalGraphic>();
    SkeletalAnimator& animator = *hero.Owner().GetComponent<SkeletalAnimator>();
    Engine::SkeletonRenderer& renderer = *hero.Owner().GetComponent<Engine::SkeletonRenderer>();
};

TEST_F(SkeletalActorTest, SortingGoesToTheSkeletonRenderer) {
    graphic.SetSortingOrder(7);
    graphic.SetSortingLayer("Characters");
    EXPECT_EQ(renderer.SortingOrder(), 7);
    EXPECT_EQ(renderer.SortingLayerName(), "Characters");
}

// Extents are half sizes: the default body is 1 wide and gives 0.5, the "wide" one is 3 and gives
// 1.5. No frame is stepped, so the bounds must be right immediately.
TEST_F(SkeletalActorTest, ChangeSkinShowsTheNewAttachmentsAtOnce) {
    EXPECT_NEAR(graphic.RenderBounds().extents.x, 0.5f, 1e-5f);
    graphic.ChangeSkin("wide");
    EXPECT_NEAR(graphic.RenderBounds().extents.x, 1.5f, 1e-5f);
    EXPECT_THROW(graphic.ChangeSkin("plaid"), Engine::SkeletonError);
}

// Disallowing the mask changes the comparison and the renderer's interaction, but the stencil
// reference stays at 1.
TEST_F(SkeletalActorTest, AllowMaskThenDisallowKeepsTheReferenceAndComparesAlways) {
    graphic.AllowMask(true);
    EXPECT_EQ(graphic.StencilComp(), StencilComparison::Equal);
    EXPECT_EQ(renderer.GetMaskInteraction(), MaskInteraction::VisibleInsideMask);
    graphic.AllowMask(false);
    EXPECT_EQ(graphic.StencilRef(), 1);
    EXPECT_EQ(graphic.StencilComp(), StencilComparison::Always);
    EXPECT_EQ(renderer.GetMaskInteraction(), MaskInteraction::None);
}

TEST_F(SkeletalActorTest, MaskModesMapToTheRenderersMaskInteraction) {
    const std::pair<int, MaskInteraction> cases[] = {{0, MaskInteraction::VisibleInsideMask},
                                                     {1, MaskInteraction::VisibleOutsideMask},
                                                     {-1, MaskInteraction::None},
                                                     {7, MaskInteraction::None}};
    // Setting Inside first makes sure that None for -1 and 7 comes from the mode under test and
    // not from the initial state.
    for (auto [mode, interaction] : cases) {
        graphic.SetMaskMode(MaskMode::Inside);
        graphic.SetMaskMode(static_cast<MaskMode>(mode));
        EXPECT_EQ(renderer.GetMaskInteraction(), interaction) << "mode " << mode;
    }
}

TEST_F(SkeletalActorTest, PlayAnimationReplacesTrackZero) {
    EXPECT_EQ(animator.CurrentAnimationName(), "idle");
    animator.PlayAnimation("walk", false);
    EXPECT_EQ(animator.CurrentAnimationName(), "walk");
    // Reads track 0 directly to confirm that the loop flag reached the engine as well as the name.
    EXPECT_FALSE(hero.Owner().GetComponent<Engine::SkeletonAnimation>()->GetAnimationState().GetCurrent(0)->Loop());
}

// A bad animation name is only logged, unlike a bad skin name or a duration query, which throw.
TEST_F(SkeletalActorTest, AnUnknownAnimationIsLoggedAndChangesNothing) {
    animator.PlayAnimation("dance", true);
    EXPECT_TRUE(log.Contains("dance", LogLevel::Error));
    EXPECT_TRUE(log.Contains("\n", LogLevel::Error));
    EXPECT_EQ(animator.CurrentAnimationName(), "idle");
}

// A duration is the time of the animation's last key: 1.5 for "idle" and 0.5 for "walk".
TEST_F(SkeletalActorTest, AnimationDurationsComeFromTheSkeleton) {
    EXPECT_FLOAT_EQ(animator.GetAnimationDuration("idle"), 1.5f);
    EXPECT_FLOAT_EQ(animator.GetAnimationDuration("walk"), 0.5f);
    EXPECT_THROW(animator.GetAnimationDuration("dance"), Engine::SkeletonError);
}

TEST_F(SkeletalActorTest, RefreshPosesTheSkeletonOutsideTheFrame) {
    animator.PlayAnimation("walk", false);
    auto& animation = *hero.Owner().GetComponent<Engine::SkeletonAnimation>();
    // Advances the track's time to the last key of "walk", where the body is shifted by 1 along x.
    // Refresh then applies that pose without a frame, and since the animation does not loop, its
    // end is held instead of wrapping to the start.
    animation.GetAnimationState().Update(0.5f);
    animator.Refresh();
    EXPECT_NEAR(animation.GetSkeleton().FindBone("body")->position.x, 1, 1e-5f);
}

// The object is given a graphic but no skeleton renderer, so the first call that needs one must
// throw.
TEST_F(SkeletalActorTest, AGraphicWithoutItsRendererSaysSo) {
    auto& lone = world().CreateObject("Lone").AddComponent<SkeletalGraphic>();
    EXPECT_THROW(lone.SetSortingOrder(1), std::logic_error);
}

}  // namespace
