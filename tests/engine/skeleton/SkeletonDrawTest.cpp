#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/engine/render/PixelFixture.h"
#include "tests/engine/skeleton/SkeletonTestData.h"

namespace {

using namespace Engine;

class SkeletonDrawTest : public Testing::PixelFixture {};

// A 1x1 red square on one bone, drawn by the world render pass like any other renderer.
TEST_F(SkeletonDrawTest, TheRenderPassDrawsTheSkeletonsMeshWithItsSortingAndMask) {
    auto data = Testing::Parse(Testing::OneSlot(R"({"type": "rectangle", "width": 1, "height": 1, "color": "#ff0000"})"));
    GameObject& actor = world().CreateObject("actor");
    actor.AddComponent<SkeletonAnimation>(SkeletonAnimationSettings{data});
    auto& renderer = actor.AddComponent<SkeletonRenderer>(SkeletonRendererSettings{.sortingOrder = 3});
    EXPECT_EQ(renderer.SortingOrder(), 3);
    Step();

    auto frame = Render();
    EXPECT_TRUE(Testing::NearColor(frame->GetPixel(kSize / 2, kSize / 2), {1, 0, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(frame->GetPixel(2, 2), Color::Black()));

    renderer.SetMaskInteraction(MaskInteraction::VisibleInsideMask);  // no mask in the scene: hidden
    frame = Render();
    EXPECT_TRUE(Testing::NearColor(frame->GetPixel(kSize / 2, kSize / 2), Color::Black()));
}

}  // namespace
