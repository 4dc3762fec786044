/*
 * Draws small scenes of sprite renderers and masks through the fixture's camera, then checks
 * single pixels, counts of red pixels or the draw list the pass filled. The tests build objects in
 * the fixture's world, call Render() and read the frame it returns. The view spans world -2..2
 * both ways at 10 pixels per unit with y up, while pixel rows count downwards, so world (x, y)
 * falls on pixel (20 + 10x, 20 - 10y). Table tests that create objects for a case destroy them at
 * its end, or they would show in the next case's frame.
 */
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/PixelFixture.h"

#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::MaskInteraction;
using Engine::Shape;
using Engine::SpriteRenderer;
using Engine::Vec3;
using Testing::NearColor;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

class WorldRenderPassTest : public Testing::PixelFixture {
protected:
    // Layers are drawn in list order, so Front covers Default and Default covers Background.
    WorldRenderPassTest() { Engine::SortingLayers::Define({"Background", "Default", "Front"}); }
    // The layer list is global and outlasts the fixture, so it is emptied here to keep one test's
    // layers out of the next.
    ~WorldRenderPassTest() override { Engine::SortingLayers::Define({}); }

    // Adds a square centred on its position. At the default size of 2 a square at the origin
    // covers pixels 10..30 both ways. The returned reference belongs to the new object and must
    // not be used after its Owner() is destroyed.
    SpriteRenderer& Square(Color color, Vec3 position = {}, float size = 2) {
        auto& object = world().CreateObject("square");
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetShape(Shape::Rectangle({size, size}));
        renderer.SetColor(color);
        return renderer;
    }
};

// Describes two overlapping squares: a is red and created first, b is green and created second.
// aOnTop says which of them the shared pixel must show.
struct OrderCase {
    const char* name;
    std::string layerA, layerB;
    int orderA, orderB;
    float zA, zB;
    bool aOnTop;
};

TEST_F(WorldRenderPassTest, OverlapShowsTheRendererLastInSortingOrder) {
    const OrderCase cases[] = {
        {"later layer wins over higher order", "Front", "Default", 0, 100, 0, 0, true},
        {"earlier layer loses", "Background", "Default", 100, 0, 0, 0, false},
        {"higher order in the same layer", "Default", "Default", 2, 1, 0, 0, true},
        {"nearer object with equal order", "Default", "Default", 0, 0, -1, 1, true},
        {"created later with everything equal", "Default", "Default", 0, 0, 0, 0, false},
        {"unknown layer counts as Default", "Nowhere", "Background", 0, 0, 0, 0, true},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Creation order matters: with layer, order and z all equal, the later square, b, is
        // expected on top.
        auto& a = Square(kRed, {0, 0, c.zA});
        auto& b = Square(kGreen, {0, 0, c.zB});
        a.SetSortingLayerName(c.layerA), a.SetSortingOrder(c.orderA);
        b.SetSortingLayerName(c.layerB), b.SetSortingOrder(c.orderB);
        // Pixel (20, 20) is the world's origin, which both squares cover, so its colour tells
        // which was drawn last.
        EXPECT_TRUE(NearColor(Render()->GetPixel(20, 20), c.aOnTop ? kRed : kGreen));
        world().DestroyImmediate(a.Owner());
        world().DestroyImmediate(b.Owner());
    }
    // Only the last case names an unknown layer. Besides the log entry, it must rank as Default,
    // above Background, for a to win there.
    EXPECT_TRUE(log.Contains("Unknown sorting layer: Nowhere"));
}

TEST_F(WorldRenderPassTest, ShapesCoverTheirAreaThroughTheCamera) {
    Square(kRed, {1, 1, 0});  // world (0..2, 0..2) is pixels x 20..40, y 0..20
    camera->GetTransform().SetPosition({0, 0, -10});
    auto frame = Render();
    // The three pixels are world (1, 1), (-1, 1) and (1, -1). Only the first is inside the square,
    // so a mirrored x or y axis would fail.
    EXPECT_TRUE(NearColor(frame->GetPixel(30, 10), kRed));
    EXPECT_TRUE(NearColor(frame->GetPixel(10, 10), Color::Black()));
    EXPECT_TRUE(NearColor(frame->GetPixel(30, 30), Color::Black()));

    camera->GetTransform().SetPosition({1, 1, -10});  // now centred on the square
    EXPECT_TRUE(NearColor(Render()->GetPixel(20, 20), kRed));
}

// A shape is left out of the frame only when its box, placed by its object's transform, lies wholly
// off the screen (the view is world -2..2 both ways): a bar whose object is off the screen but
// that reaches onto it is drawn, whichever way it is turned or mirrored.
TEST_F(WorldRenderPassTest, ShapesWhollyOffTheScreenAddNothingToTheFrame) {
    struct Case {
        const char* name;
        Vec3 position;
        float degrees;
        Vec3 scale;
        bool drawn;
    };
    // The bar is 6 x 0.2 units. At x 4.5 it spans 1.5..7.5 and reaches the screen, which ends at
    // 2; at x 6 it spans 3..9 and does not. Turned upright at x 2.5 it spans only 2.4..2.6,
    // although unturned it would reach in to -0.5. Scaled by 4 at x 12 it spans 0..24. A test of
    // the object's position alone would get several of these wrong.
    const Case cases[] = {
        {"on the screen", {0, 0, 0}, 0, {1, 1, 1}, true},
        {"object off, bar reaching on", {4.5f, 0, 0}, 0, {1, 1, 1}, true},
        {"wholly off", {6, 0, 0}, 0, {1, 1, 1}, false},
        {"turned upright beside the screen", {2.5f, 0, 0}, 90, {1, 1, 1}, false},
        {"turned upright, reaching down onto it", {0, 4.5f, 0}, 90, {1, 1, 1}, true},
        {"mirrored, reaching on", {-4.5f, 0, 0}, 0, {-1, 1, 1}, true},
        {"scaled up from far off", {12, 0, 0}, 0, {4, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& bar = Square(kRed, c.position);
        bar.SetShape(Shape::Rectangle({6, 0.2f}));
        bar.GetTransform().SetRotation(c.degrees);
        bar.GetTransform().SetLocalScale(c.scale);
        // The pass is run straight into an emptied list, so the vertices counted are this case's
        // alone and the choice to leave a shape out is seen before anything is rasterised.
        list.Clear();
        pass.Build(world(), list);
        EXPECT_EQ(!list.Vertices().empty(), c.drawn);
        if (c.drawn) {
            auto frame = Render();
            // One red pixel is enough: this guards against a bar that has vertices but lands in
            // the wrong place.
            int red = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) red += NearColor(frame->GetPixel(x, y), kRed) ? 1 : 0;
            EXPECT_GT(red, 0);
        }
        world().DestroyImmediate(bar.Owner());
    }
}

// A renderer shown only inside masks is left out when its box misses the box of every mask (here
// two small squares in the upper left and lower right corners), and with no mask at all; one shown
// outside masks, or reaching a mask's box, is drawn, and only inside the masks it reaches.
TEST_F(WorldRenderPassTest, RenderersShownOnlyInsideMasksThatTheyMissAddNothingToTheFrame) {
    struct Case {
        const char* name;
        Vec3 position;
        float size;
        MaskInteraction interaction;
        bool masks;
        bool drawn;
        // A 1 x 1 square inside a mask gives 10 x 10 = 100 pixels, and the screen-wide one shows
        // through both masks as 200. The 1.2 square at (-0.5, 0.5) starts at x -1.1 and ends at y
        // 1.1, while the mask ends at x -1 and starts at y 1, so they share 0.1 x 0.1 unit: one
        // pixel.
        int redPixels;
    };
    // The screen is world -2..2 both ways, y up; each mask is 1 x 1 unit (100 pixels).
    const Case cases[] = {
        {"between the masks", {1.5f, 1.5f, 0}, 1, MaskInteraction::VisibleInsideMask, true, false, 0},
        {"over one mask", {-1.5f, 1.5f, 0}, 1, MaskInteraction::VisibleInsideMask, true, true, 100},
        {"over both masks", {0, 0, 0}, 4, MaskInteraction::VisibleInsideMask, true, true, 200},
        {"reaching a pixel into a mask", {-0.5f, 0.5f, 0}, 1.2f, MaskInteraction::VisibleInsideMask, true, true, 1},
        {"shown outside the masks", {1.5f, 1.5f, 0}, 1, MaskInteraction::VisibleOutsideMask, true, true, 100},
        {"no mask in the scene", {0, 0, 0}, 4, MaskInteraction::VisibleInsideMask, false, false, 0},
    };
    // In the first case the square sits in the upper right corner, where neither mask is. One box
    // drawn around both masks would span the whole screen and hit it, so each mask's box has to be
    // tested separately.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Engine::GameObject*> masks;
        for (Vec3 at : {Vec3{-1.5f, 1.5f, 0}, Vec3{1.5f, -1.5f, 0}}) {
            // Without masks the vector stays empty and the clean-up loop below does nothing.
            if (!c.masks) break;
            masks.push_back(&world().CreateObject("mask"));
            masks.back()->GetTransform().SetPosition(at);
            masks.back()->AddComponent<Engine::SpriteMask>().SetShape(Shape::Rectangle({1, 1}));
        }
        auto& square = Square(kRed, c.position, c.size);
        square.SetMaskInteraction(c.interaction);
        auto frame = Render();
        // Render() has filled the list by now. In the first case it must be empty although two
        // masks exist, so masks that no drawn renderer needs add no commands either.
        EXPECT_EQ(!list.Commands().empty(), c.drawn);
        int red = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) red += NearColor(frame->GetPixel(x, y), kRed) ? 1 : 0;
        EXPECT_EQ(red, c.redPixels);
        world().DestroyImmediate(square.Owner());
        for (Engine::GameObject* mask : masks) world().DestroyImmediate(*mask);
    }
}

TEST_F(WorldRenderPassTest, TranslucentColourBlendsOverWhatIsBelow) {
    Square(kBlue);
    // Created second with equal order, so it lies over the blue: half of red plus half of blue is
    // (0.5, 0, 0.5). The wider tolerance leaves room for rounding in the blend.
    Square(kRed.WithAlpha(0.5f));
    EXPECT_TRUE(NearColor(Render()->GetPixel(20, 20), {0.5f, 0, 0.5f, 1}, 4 / 255.0f));
}

TEST_F(WorldRenderPassTest, MaskInteractionLimitsDrawingToInsideOrOutsideTheMask) {
    // A mask over the left half of the screen; a renderer that covers all of it.
    auto& maskObject = world().CreateObject("mask");
    // Two units wide around x -1, the mask covers world x -2..0, which is pixel columns 0..20.
    // Columns 5 and 35, read below, lie well inside and well outside it.
    maskObject.GetTransform().SetPosition({-1, 0, 0});
    maskObject.AddComponent<Engine::SpriteMask>().SetShape(Shape::Rectangle({2, 4}));
    auto& wide = Square(kRed, {}, 4);

    struct Case {
        MaskInteraction interaction;
        Color left, right;
    };
    for (const Case& c :
         {Case{MaskInteraction::None, kRed, kRed}, Case{MaskInteraction::VisibleInsideMask, kRed, Color::Black()},
          Case{MaskInteraction::VisibleOutsideMask, Color::Black(), kRed}}) {
        SCOPED_TRACE(static_cast<int>(c.interaction));
        // The same renderer is switched between frames, so each frame must follow the new
        // interaction and not the one drawn before.
        wide.SetMaskInteraction(c.interaction);
        auto frame = Render();
        EXPECT_TRUE(NearColor(frame->GetPixel(5, 20), c.left));
        EXPECT_TRUE(NearColor(frame->GetPixel(35, 20), c.right));
    }
}

TEST_F(WorldRenderPassTest, AMaskedRendererKeepsWhatIsBelowItOutsideTheMask) {
    auto& maskObject = world().CreateObject("mask");
    maskObject.AddComponent<Engine::SpriteMask>().SetShape(Shape::Ellipse({2, 2}));
    Square(kBlue, {}, 4);
    auto& top = Square(kRed, {}, 4);
    // Places red above blue by order, so blue can show only where the mask keeps red out.
    top.SetSortingOrder(1);
    top.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    auto frame = Render();
    EXPECT_TRUE(NearColor(frame->GetPixel(20, 20), kRed));   // the ellipse's centre
    // This pixel's centre is near world (-0.85, 0.85), about 1.2 from the middle: beyond the
    // ellipse's radius of 1 but within its box of -1..1. A mask applied as a plain box would show
    // red here.
    EXPECT_TRUE(NearColor(frame->GetPixel(11, 11), kBlue));  // outside the ellipse, inside its box
    EXPECT_TRUE(NearColor(frame->GetPixel(2, 2), kBlue));
}

TEST_F(WorldRenderPassTest, SpritesSampleTheirTextureTintedAndFlipped) {
    // Left half red, right half white. (SDL's software triangles sample textures of one or two
    // texels wrongly, so the texture is not the smallest possible.)
    auto texture = Engine::Texture::Create(8, 4, Color::White());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, kRed);
    auto& object = world().CreateObject("sprite");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(Engine::Sprite::Create(texture, 2));  // 4 x 2 world units
    auto frame = Render();
    EXPECT_TRUE(NearColor(frame->GetPixel(5, 20), kRed));
    EXPECT_TRUE(NearColor(frame->GetPixel(35, 20), Color::White()));
    // The sprite is 2 units high and covers rows 10..30, so row 5 shows the background.
    EXPECT_TRUE(NearColor(frame->GetPixel(20, 5), Color::Black()));

    // Flipping brings the white half to the left, and the tint multiplies the texture: white times
    // green is green, red times green is black.
    renderer.SetFlipX(true);
    renderer.SetColor(kGreen);
    frame = Render();
    EXPECT_TRUE(NearColor(frame->GetPixel(5, 20), kGreen));
    EXPECT_TRUE(NearColor(frame->GetPixel(35, 20), Color::Black()));  // red times green
}

TEST_F(WorldRenderPassTest, TurnedMirroredAndScaledSpritesShowTheirTextureTheRightWayRound) {
    auto texture = Engine::Texture::Create(8, 4, Color::White());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, kRed);
    auto& object = world().CreateObject("sprite");
    object.AddComponent<SpriteRenderer>().SetSprite(Engine::Sprite::Create(texture, 2));  // red half on the left
    struct Pixel {
        int x, y;
    };
    struct Case {
        const char* name;
        float degrees;
        Vec3 scale;
        Pixel redAt, whiteAt;
    };
    // The red half starts on the left. A quarter turn is counter-clockwise and carries it to the
    // bottom, hence row 35. At half scale the sprite covers only columns 10..30, so the pixels
    // read move in to 13 and 27.
    const Case cases[] = {
        {"upright", 0, {1, 1, 1}, {5, 20}, {35, 20}},
        {"mirrored", 0, {-1, 1, 1}, {35, 20}, {5, 20}},
        {"upside down", 180, {1, 1, 1}, {35, 20}, {5, 20}},
        {"a quarter turn", 90, {1, 1, 1}, {20, 35}, {20, 5}},
        {"scaled down", 0, {0.5f, 0.5f, 1}, {13, 20}, {27, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object.GetTransform().SetLocalRotation(c.degrees);
        object.GetTransform().SetLocalScale(c.scale);
        auto frame = Render();
        EXPECT_TRUE(NearColor(frame->GetPixel(c.redAt.x, c.redAt.y), kRed));
        EXPECT_TRUE(NearColor(frame->GetPixel(c.whiteAt.x, c.whiteAt.y), Color::White()));
    }
}

// A renderer keeps its mesh between frames: whatever it is made of, changed after a drawn frame,
// shows in the next one.
TEST_F(WorldRenderPassTest, AChangeToAKeptMeshShowsInTheNextFrame) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(SpriteRenderer&);
        int x, y;  // the pixel that shows it
        Color before, after;
    };
    // Each pixel is picked so that only the change can alter it. The 3 x 3 shape reaches columns
    // 5..35 and so covers column 10; the flip mirrors columns 20..35 about the object's origin to
    // 5..20; the sprite is 20 / 10 = 2 units wide and covers columns 10..30, including 15.
    const Case cases[] = {
        {"colour", [](SpriteRenderer& r) { r.SetColor(kGreen); }, 30, 20, Color::White(), kGreen},
        {"shape",
         [](SpriteRenderer& r) {
             r.SetShape(Shape::Rectangle({3, 3}));
         },
         10, 20, Color::Black(), Color::White()},
        {"flip", [](SpriteRenderer& r) { r.SetFlipX(true); }, 10, 20, Color::Black(), Color::White()},
        {"sprite",
         [](SpriteRenderer& r) { r.SetSprite(Engine::Sprite::Create(Engine::Texture::Create(20, 20, kBlue), 10)); }, 15,
         20, Color::Black(), kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The right half of the middle: pixels x 20..35, y 10..30.
        auto& renderer = world().CreateObject("half").AddComponent<SpriteRenderer>();
        renderer.SetShape(Shape::Polygon({{0, -1}, {1.5f, -1}, {1.5f, 1}, {0, 1}}));
        Render();  // the mesh is kept from here on
        EXPECT_TRUE(NearColor(Render()->GetPixel(c.x, c.y), c.before));
        c.change(renderer);
        EXPECT_TRUE(NearColor(Render()->GetPixel(c.x, c.y), c.after));
        world().DestroyImmediate(renderer.Owner());
    }
}

TEST_F(WorldRenderPassTest, RedefinedLayersReorderRenderersDrawnBefore) {
    auto& a = Square(kRed);
    a.SetSortingLayerName("Front");
    Square(kGreen).SetSortingLayerName("Background");
    EXPECT_TRUE(NearColor(Render()->GetPixel(20, 20), kRed));
    // Nothing on the renderers is touched, only the global list. Front now comes first and is
    // drawn lowest, so a place in the order remembered from the old list would still show red.
    Engine::SortingLayers::Define({"Front", "Default", "Background"});
    EXPECT_TRUE(NearColor(Render()->GetPixel(20, 20), kGreen));
}

TEST_F(WorldRenderPassTest, InactiveAndDisabledRenderersAreNotDrawn) {
    auto& hidden = Square(kRed);
    // One square is switched off through its object and the other through its component; either
    // must be enough to keep it out of both the draw order and the commands.
    hidden.Owner().SetActive(false);
    Square(kGreen).SetEnabled(false);
    Render();
    EXPECT_TRUE(pass.DrawOrder().empty());
    EXPECT_TRUE(list.Commands().empty());
}

}  // namespace
