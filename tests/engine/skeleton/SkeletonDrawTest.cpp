#include "engine/skeleton/Skeleton.h"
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

// The view is 4 x 4 units about the origin. A bar 6 units long starts at its bone: a skeleton whose
// bone is off the screen still draws the part of the bar that reaches onto it, whichever way the
// object turns it, and one wholly off the screen adds nothing to the frame.
TEST_F(SkeletonDrawTest, OnlySkeletonsWhollyOffTheScreenAreLeftOut) {
    auto data = Testing::Parse(Testing::OneSlot(
        R"({"type": "rectangle", "x": 3, "width": 6, "height": 0.4, "color": "#ff0000"})"));
    struct Case {
        Vec3 position;
        float degrees;
        bool drawn;
    };
    const Case cases[] = {
        {{-4.5f, 0, 0}, 0, true},   // reaches right onto the screen
        {{4.5f, 0, 0}, 180, true},  // turned to reach left onto it
        {{0, -5, 0}, 90, true},     // turned to reach up onto it
        {{-10, 0, 0}, 0, false},    // ends a unit and a half left of it
        {{4.5f, 0, 0}, 0, false},   // reaches away from it
    };
    for (const Case& c : cases) {
        GameObject& actor = world().CreateObject("actor");
        actor.AddComponent<SkeletonAnimation>(SkeletonAnimationSettings{data});
        actor.AddComponent<SkeletonRenderer>();
        actor.GetTransform().SetPosition(c.position);
        actor.GetTransform().SetRotation(c.degrees);
        Step();
        auto frame = Render();
        EXPECT_EQ(!list.Vertices().empty(), c.drawn) << c.position.x << ", " << c.position.y << " at " << c.degrees;
        if (c.drawn) {
            EXPECT_TRUE(Testing::NearColor(frame->GetPixel(kSize / 2, kSize / 2), {1, 0, 0, 1}));
        }
        world().Destroy(actor);
        Step();
    }
}

// The culling box holds every vertex of an animated pose.
TEST_F(SkeletonDrawTest, TheCullingBoxHoldsThePose) {
    std::shared_ptr<const SkeletonData> hero = Testing::LoadHero();
    Skeleton skeleton(hero);
    for (const Animation& animation : hero->animations) {
        for (float time = 0; time <= animation.duration; time += animation.duration / 8 + 0.01f) {
            animation.Apply(skeleton, time);
            skeleton.UpdateWorldTransform();
            Affine toWorld = Affine::Trs({1, 2, 0}, 30, {-1.5f, 1, 1});
            std::optional<Bounds> box = skeleton.CullBounds(toWorld);
            ASSERT_TRUE(box);
            SkeletonMesh mesh;
            skeleton.BuildMesh(toWorld, mesh);
            for (const MeshVertex& v : mesh.vertices) {
                EXPECT_LE(std::fabs(v.position.x - box->center.x), box->extents.x + 1e-4f);
                EXPECT_LE(std::fabs(v.position.y - box->center.y), box->extents.y + 1e-4f);
            }
        }
    }
}

}  // namespace
