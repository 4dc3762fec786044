/*
 * Draws small UI trees on a headless display and checks single pixels of the result. Each test
 * builds its objects, calls Frame to step the engine and read the pixels back, and then often
 * changes one property and takes another frame. The probe points are picked well inside or outside
 * the shapes, so that edge smoothing does not decide a result. Pixel rows count from the top,
 * unlike canvas units, where y grows upwards.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Label.h"
#include "tests/engine/render/PixelFixture.h"
#include "tests/engine/ui/UiFixture.h"

#include <filesystem>

namespace {

using Engine::Color;
using Engine::FillMethod;
using Engine::Image;
using Testing::NearColor;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

// A 100 x 100 headless screen, black where nothing is drawn; canvas units are pixels, (0, 0) at
// the centre for children anchored there.
class UiRenderTest : public Testing::UiFixture {
protected:
    // The base has to be built with the headless mode first: ReadPixels needs a renderer that
    // produces pixels, and MakeCanvas needs the world.
    UiRenderTest() : UiFixture(Engine::DisplayMode::Headless, 100, 100), canvas(MakeCanvas("canvas")) {}

    // A change to the scene shows only after another step, so each new state needs a new call; an
    // image returned earlier is not a view of the current screen.
    std::shared_ptr<Engine::Texture> Frame() {
        Step();
        return display.ReadPixels();
    }

    Engine::GameObject& canvas;
};

TEST_F(UiRenderTest, NestedGroupsMultiplyTheirOpacity) {
    auto& outer = MakeRect(canvas, "outer", {0, 0}, {100, 100});
    outer.AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    Image& image = MakeImage(outer, "image", {0, 0}, {50, 50});
    image.Owner().AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    auto frame = Frame();
    // White at 0.5 * 0.5 over black leaves 0.25 in each channel. The tolerance of 4 / 255 absorbs
    // the rounding of the two blends to stored colour values.
    EXPECT_TRUE(NearColor(frame->GetPixel(50, 50), {0.25f, 0.25f, 0.25f, 1}, 4 / 255.0f));
    // Inside the outer group but outside the image, which covers 25 to 75, so the group itself
    // must draw nothing.
    EXPECT_TRUE(NearColor(frame->GetPixel(10, 10), Color::Black()));

    image.SetColor(kRed.WithAlpha(0.5f));  // the colour's own alpha multiplies too
    // 0.5 from the colour times the 0.25 of the groups gives 0.125 of red.
    EXPECT_TRUE(NearColor(Frame()->GetPixel(50, 50), {0.125f, 0, 0, 1}, 4 / 255.0f));
}

TEST_F(UiRenderTest, FillAmountShowsPartOfTheImage) {
    Image& image = MakeImage(canvas, "bar", {0, 0}, {100, 100});
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        bool topLeft, topRight, bottomLeft, bottomRight;  // the quarter squares' centres
    };
    // The radial fill starts at twelve and runs clockwise: a quarter covers the top right square,
    // three quarters add the bottom right and then the bottom left, and the top left stays open.
    const Case cases[] = {
        {"none ignores the amount", FillMethod::None, 0.3f, true, true, true, true},
        {"horizontal from the left", FillMethod::Horizontal, 0.5f, true, false, true, false},
        {"vertical from the bottom", FillMethod::Vertical, 0.5f, false, false, true, true},
        {"radial, a quarter clockwise from twelve", FillMethod::Radial360, 0.25f, false, true, false, false},
        {"radial, three quarters", FillMethod::Radial360, 0.75f, false, true, true, true},
        {"empty", FillMethod::Horizontal, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One image serves all cases, so each sets both the method and the amount and depends on
        // nothing left by the case before.
        image.SetFillMethod(c.method);
        image.SetFillAmount(c.amount);
        auto frame = Frame();
        auto shown = [&](int x, int y) { return frame->GetPixel(x, y).r > 0.5f; };
        EXPECT_EQ(shown(25, 25), c.topLeft);
        EXPECT_EQ(shown(75, 25), c.topRight);
        EXPECT_EQ(shown(25, 75), c.bottomLeft);
        EXPECT_EQ(shown(75, 75), c.bottomRight);
    }
}

TEST_F(UiRenderTest, CanvasesDrawInSortingOrderOverTheWorld) {
    auto& cameraObject = world().CreateObject("camera");
    cameraObject.AddComponent<Engine::Camera2D>();
    auto& sprite = world().CreateObject("sprite").AddComponent<Engine::SpriteRenderer>();
    // Covers the whole 100 x 100 screen, so a pixel without UI shows blue and not the clear
    // colour.
    sprite.SetShape(Engine::Shape::Rectangle({100, 100}));
    sprite.SetColor({0, 0, 1, 1});

    // Red covers x from 20 to 60 and green from 40 to 80. Pixel 50 therefore lies in both and
    // shows which canvas is on top, while pixel 35 is red alone.
    MakeImage(canvas, "red", {-10, 0}, {40, 40}, kRed);
    auto& upper = MakeCanvas("upper", 1);
    MakeImage(upper, "green", {10, 0}, {40, 40}, kGreen);
    auto frame = Frame();
    EXPECT_TRUE(NearColor(frame->GetPixel(50, 50), kGreen));
    EXPECT_TRUE(NearColor(frame->GetPixel(35, 50), kRed));
    EXPECT_TRUE(NearColor(frame->GetPixel(5, 5), {0, 0, 1, 1}));  // the world shows around them

    // Raises this canvas from 0 to 2, above the other's 1, so the overlap changes from green to
    // red in the next frame.
    canvas.GetComponent<Engine::Canvas>()->SetSortingOrder(2);
    EXPECT_TRUE(NearColor(Frame()->GetPixel(50, 50), kRed));
    canvas.GetComponent<Engine::Canvas>()->SetEnabled(false);
    // Pixel 35 lies outside the green square, so with the red canvas disabled the sprite shows
    // through there.
    EXPECT_TRUE(NearColor(Frame()->GetPixel(35, 50), {0, 0, 1, 1}));
}

TEST_F(UiRenderTest, ARectMaskClipsWhatIsBelowIt) {
    auto& viewport = MakeRect(canvas, "viewport", {0, 0}, {40, 40});
    viewport.AddComponent<Engine::RectMask>();
    MakeImage(viewport, "big", {0, 0}, {100, 100}, kRed);
    auto frame = Frame();
    EXPECT_TRUE(NearColor(frame->GetPixel(50, 50), kRed));
    // The mask lets through x from 30 to 70. This pixel is inside the 100 wide image but outside
    // the mask, so only clipping can leave it black.
    EXPECT_TRUE(NearColor(frame->GetPixel(25, 50), Color::Black()));
}

TEST_F(UiRenderTest, LabelsDrawTheirTextInTheirColours) {
    // White paper lies under the text, since black letters could not be told from the black clear
    // colour.
    MakeImage(canvas, "paper", {0, 0}, {100, 100});
    auto& label = MakeRect(canvas, "label", {0, 0}, {100, 100}).AddComponent<Engine::Label>();
    label.SetFontSize(40);
    label.SetColor(Color::Black());
    label.SetAlignment(Engine::TextAlignment::Center);
    // Centring puts the gap between the two letters near x = 50, so the left half should hold only
    // the black letter and the right half the red one.
    label.SetText("H<color=#FF0000>H</color>");
    auto frame = Frame();
    int blackLeft = 0, redLeft = 0, redRight = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            Color c = frame->GetPixel(x, y);
            // White is also high in red, so the low green is what marks a red pixel. Blended
            // pixels at the glyph edges may count as neither colour, which is why the checks ask
            // for more than 50 and not for an exact number.
            bool red = c.r > 0.8f && c.g < 0.2f;
            blackLeft += x < 50 && c.r < 0.2f && c.g < 0.2f;
            (x < 50 ? redLeft : redRight) += red;
        }
    EXPECT_GT(blackLeft, 50);
    EXPECT_GT(redRight, 50);
    EXPECT_EQ(redLeft, 0);
    // The real font measures: two capitals of size 40 are a little over one em wide.
    EXPECT_NEAR(label.PreferredWidth(), 2 * 0.75f * 40, 8);
}

TEST_F(UiRenderTest, AHeadlessFrameIsWrittenAsPng) {
    MakeImage(canvas, "red", {0, 0}, {50, 50}, kRed);
    Step();
    auto path = std::filesystem::temp_directory_path() / "quill-ui-render-test.png";
    ASSERT_TRUE(display.SaveScreenshot(path.string()));
    auto loaded = Engine::LoadTexture(path.string());
    // Deleted before the checks, so the temporary file is gone even if one of them ends the test;
    // the loaded texture no longer needs it.
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 100);
    EXPECT_TRUE(NearColor(loaded->GetPixel(50, 50), kRed));
    EXPECT_TRUE(NearColor(loaded->GetPixel(5, 5), Color::Black()));

    // A directory that does not exist makes the save return false and log an error naming the
    // path.
    EXPECT_FALSE(display.SaveScreenshot("/nonexistent-directory/shot.png"));
    EXPECT_TRUE(log.Contains("Cannot save screenshot /nonexistent-directory/shot.png", Engine::LogLevel::Error));
}

}  // namespace
