/*
 * Checks how a screen's size ends up as the height of a 2D camera's view. A test sets the global
 * screen size, wakes a camera carrying the fitting components, and reads the units, the offset,
 * the canvas's reference resolution and the lens's orthographic size, which is half the view's
 * height. Later tests change the units by hand, by a timed zoom or through a template, and step
 * frames where the change needs time to arrive. The screen size is shared by the whole process, so
 * the fixture puts it back.
 */
#include "engine/assets/ObjectReader.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "game/fitting/AspectRatio.h"
#include "game/fitting/CameraFit.h"
#include "game/fitting/FittingTypes.h"
#include "game/fitting/UIEffects.h"
#include "tests/common/EngineFixture.h"

#include <stdexcept>

namespace {

using namespace Game;

class ScreenFittingTest : public Testing::EngineFixture {
protected:
    // The types must be registered before a template can name them. The saved screen size is
    // already taken here, because member initialisers run before the constructor's body.
    ScreenFittingTest() { RegisterFittingTypes(); }
    ~ScreenFittingTest() override { Engine::Screen::SetSize(savedWidth, savedHeight); }

    // A camera as the gameplay scene has it, woken on a screen of the given size. Each ratio's
    // size and offset tell which one was picked.
    Engine::GameObject& WakeCamera(int width, int height) {
        Engine::Screen::SetSize(width, height);
        Engine::GameObject& camera = world().CreateObject("Camera");
        // The object stays inactive while it is put together, so the components wake at
        // SetActive(true), with the screen size, sizes and offsets already in place.
        camera.SetActive(false);
        camera.AddComponent<Engine::Camera2D>();
        camera.AddComponent<Engine::CanvasScaler>();
        camera.AddComponent<CameraFit>().SetConstraint(Constraint::Portrait);
        camera.AddComponent<CanvasAutoRatio>();
        auto& sizes = camera.AddComponent<CameraUnitAspectRatio>();
        sizes.sizeDefault = 1, sizes.size21_9 = 21, sizes.size20_9 = 20, sizes.size18_9 = 18, sizes.size16_9 = 16,
        sizes.size4_3 = 4;
        auto& offsets = camera.AddComponent<CameraRatioOffset>();
        // No offset is given for 20:9, so a 1080 x 2400 screen is expected to use 0.
        offsets.offset21_9 = 0.21f, offsets.offset18_9 = 0.18f, offsets.offset16_9 = 0.16f, offsets.offset4_3 = 0.04f;
        camera.SetActive(true);
        return camera;
    }

    int savedWidth = Engine::Screen::Width();
    int savedHeight = Engine::Screen::Height();
};

TEST(AspectRatioTest, ScreenSizesReduceToSmallRatios) {
    struct Case {
        int width, height;
        AspectRatio ratio;
    };
    // Both sides are divided by their greatest common divisor: 1080 x 2340 by 180 gives 6:13, and
    // 1080 x 2520 by 360 gives 3:7. The order is kept, so 2048 x 1536 is 4:3 and not 3:4.
    const Case cases[] = {{1080, 1920, {9, 16}}, {1536, 2048, {3, 4}},  {2048, 1536, {4, 3}}, {1080, 2400, {9, 20}},
                          {1080, 2160, {1, 2}},  {1080, 2340, {6, 13}}, {1080, 2520, {3, 7}}, {540, 960, {9, 16}}};
    for (const Case& c : cases) {
        AspectRatio ratio = AspectRatio::GetAspectRatio(c.width, c.height);
        EXPECT_EQ(ratio, c.ratio) << c.width << " x " << c.height << " gave " << ratio.x << ", " << ratio.y;
    }
    // A side of zero is refused with an exception, as no ratio can be made of it.
    EXPECT_THROW(AspectRatio::GetAspectRatio(1080, 0), std::invalid_argument);
}

TEST_F(ScreenFittingTest, TheScreensRatioPicksTheSizeTheOffsetAndTheReferenceResolution) {
    struct Case {
        int width, height;
        float size, offset;
        Engine::Vec2 reference;
    };
    // Columns are the screen, the units, the offset and the reference resolution. Only the two 3:4
    // and 4:3 screens expect a reference other than 1080 x 1920.
    const Case cases[] = {
        {1080, 1920, 16, 0, {1080, 1920}},     {1536, 2048, 4, 0.04f, {1536, 2048}},
        {2048, 1536, 4, 0.04f, {2048, 1536}},  {1080, 2160, 1, 0, {1080, 1920}},
        {1080, 2400, 20, 0, {1080, 1920}},     {1920, 1080, 1, 0.16f, {1080, 1920}},
        {2520, 1080, 18, 0.18f, {1080, 1920}}, {2160, 1080, 1, 0, {1080, 1920}},
    };
    for (const Case& c : cases) {
        Engine::GameObject& camera = WakeCamera(c.width, c.height);
        auto& fit = *camera.GetComponent<CameraFit>();
        EXPECT_EQ(fit.UnitsSize(), c.size) << c.width << " x " << c.height;
        EXPECT_EQ(fit.DefaultSize(), c.size) << c.width << " x " << c.height;
        EXPECT_EQ(fit.OffsetUnit(), c.offset) << c.width << " x " << c.height;
        EXPECT_EQ(camera.GetComponent<Engine::CanvasScaler>()->ReferenceResolution(), c.reference)
            << c.width << " x " << c.height;
        // Under the Portrait constraint, units and offset add up to the view's height: 1536 x 2048
        // gives (4 + 0.04) / 2 = 2.02.
        EXPECT_FLOAT_EQ(camera.GetComponent<Engine::Camera2D>()->OrthographicSize(), (c.size + c.offset) / 2);
        // Each pass makes a camera of its own, so the last one goes at once and cannot take part
        // in the next.
        world().DestroyImmediate(camera);
    }
}

TEST_F(ScreenFittingTest, TheConstraintChoosesWhetherTheUnitsAreTheWidthOrTheHeight) {
    Engine::GameObject& camera = WakeCamera(1000, 2000);
    camera.GetTransform().SetPosition({1, 2, -10});
    auto& fit = *camera.GetComponent<CameraFit>();
    auto& lens = *camera.GetComponent<Engine::Camera2D>();
    // Units and offset make 10, on a screen half as wide as it is high. Portrait takes 10 as the
    // height, so the lens is 5 and the width 10 x 0.5 = 5. Landscape takes 10 as the width, so the
    // height is 20 and the lens 10.
    fit.SetUnitsSize(8);
    fit.SetOffsetUnit(2);
    fit.ComputeResolution();
    EXPECT_FLOAT_EQ(lens.OrthographicSize(), 5);
    EXPECT_FLOAT_EQ(fit.Width(), 5);
    fit.SetConstraint(Constraint::Landscape);
    fit.ComputeResolution();
    EXPECT_FLOAT_EQ(lens.OrthographicSize(), 10);
    EXPECT_FLOAT_EQ(fit.Height(), 20);
    // Anchors are world positions around the camera at (1, 2): half the width is 5 and half the
    // height 10, so the top left is (1 - 5, 2 + 10). The depth stays the camera's own.
    EXPECT_EQ(fit.Anchor(ViewAnchor::TopLeft), (Engine::Vec3{-4, 12, -10}));
    EXPECT_EQ(fit.Anchor(ViewAnchor::MiddleCenter), (Engine::Vec3{1, 2, -10}));
    EXPECT_EQ(fit.Anchor(ViewAnchor::BottomRight), (Engine::Vec3{6, -8, -10}));
}

TEST_F(ScreenFittingTest, ASizeThatIsNotPositiveLeavesTheCameraAsItWas) {
    Engine::GameObject& camera = WakeCamera(1080, 1920);
    auto& fit = *camera.GetComponent<CameraFit>();
    fit.SetUnitsSize(0);
    fit.SetOffsetUnit(0);
    // The sum is 0, which would make a view without height; the lens keeps the 16 / 2 = 8 it woke
    // with.
    fit.ComputeResolution();
    EXPECT_FLOAT_EQ(camera.GetComponent<Engine::Camera2D>()->OrthographicSize(), 8);
}

TEST_F(ScreenFittingTest, TheViewFollowsASizeSetWithoutRecomputingOnTheNextFrame) {
    Engine::GameObject& camera = WakeCamera(1080, 1920);
    camera.GetComponent<CameraFit>()->SetUnitsSize(6);
    // ComputeResolution is not called here; one frame alone must bring the lens to 6 / 2 = 3.
    Step();
    EXPECT_FLOAT_EQ(camera.GetComponent<Engine::Camera2D>()->OrthographicSize(), 3);
}

TEST_F(ScreenFittingTest, ASecondZoomStopsTheFirstAndStartsFromWhereItReached) {
    Engine::GameObject& camera = WakeCamera(1080, 1920);
    camera.AddComponent<Engine::CameraRig2D>();
    Quill::Actors::Camera::Cameraman2D cameraman;
    auto& fit = *camera.GetComponent<CameraFit>();
    fit.SetUnitsSize(4);
    cameraman.DoScaleCameraFit(10, 0.5f);
    StepSeconds(0.25);
    // A quarter second is half of the zoom's time, so the size is halfway from 4 to 10.
    EXPECT_NEAR(fit.UnitsSize(), 7, 0.1f);
    float reached = fit.UnitsSize();
    cameraman.DoScaleCameraFit(10, 0.5f);
    Step();
    EXPECT_GT(fit.UnitsSize(), reached);
    EXPECT_LT(fit.UnitsSize(), reached + 0.3f);  // 1/60 of the way from `reached`, not a jump
    EXPECT_FLOAT_EQ(camera.GetComponent<Engine::Camera2D>()->OrthographicSize(), fit.UnitsSize() / 2);
    StepSeconds(0.45);
    // The second zoom has run about 0.47 s of its 0.5 s, while the first one's time is long over.
    // A size still below 10 shows that the first no longer writes to it.
    EXPECT_LT(fit.UnitsSize(), 10);
    StepSeconds(0.1);
    EXPECT_EQ(fit.UnitsSize(), 10);
    cameraman.ResetToDefaultSize();
    // The reset goes to the default picked for 9:16 when the camera woke, not to the 4 set by hand
    // above.
    EXPECT_EQ(cameraman.UnitSize(), 16);
}

TEST_F(ScreenFittingTest, TheFittingComponentsReadFromTemplates) {
    auto read = Engine::ReadTemplate(R"({ "name": "Camera", "components": [
        { "type": "CameraFit", "fields": { "UnitsSize": 7, "DefaultSize": 9, "constraint": "Portrait", "offsetUnit": 1 } },
        { "type": "CameraUnitAspectRatio", "fields": { "size16_9": 12 } },
        { "type": "UIAutoScale", "fields": { "ease": "OutBack", "factor": 1.5 } } ] })",
                                     "Camera.json");
    // Stops here on a failed read, since the lines below dereference the value. The UIAutoScale
    // entry has no check beyond this one.
    ASSERT_TRUE(read.Ok()) << read.error;
    auto& fit = *read.value->GetComponent<CameraFit>();
    EXPECT_EQ(fit.UnitsSize(), 7);
    EXPECT_EQ(fit.DefaultSize(), 9);
    EXPECT_EQ(fit.GetConstraint(), Constraint::Portrait);
    EXPECT_EQ(read.value->GetComponent<CameraUnitAspectRatio>()->size16_9, 12);
}

}  // namespace
