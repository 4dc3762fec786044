/*
 * Checks how anchors, pivot, offsets and scale turn into rectangles, first for single rectangles,
 * then for root canvases and whole worlds. The single rectangle tests read sizes and corners
 * straight after the setters, without running a frame. The canvas tests call ForceUpdateCanvases
 * before reading, because the canvas's scale and placement come from that pass. The last test runs
 * it over several worlds in turn to show that they share no layout state. World coordinates are
 * screen pixels with y growing upwards, and corner 0 is the lower left, corner 2 the upper right.
 */
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vec2;

class RectTransformTest : public Testing::UiFixture {
protected:
    // A 400 x 200 parent centred on a 540 x 960 screen: its lower left corner is at (70, 380).
    RectTransformTest() : canvas(MakeCanvas("canvas")), parent(MakeRect(canvas, "parent", {0, 0}, {400, 200})) {}

    // Declared before parent because members are initialised in declaration order and the parent
    // is created under the canvas.
    Engine::GameObject& canvas;
    Engine::GameObject& parent;
};

// Corners pass through sums and scales in float, so they are compared with a small tolerance
// instead of exactly.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect local;      // own rectangle around the pivot
        Vec2 lowerLeft;  // world corner
    };
    // The size is the anchor span times the parent's size plus sizeDelta, and the pivot sits at
    // the anchor point plus anchoredPosition. For the top right case the parent's corner is (470,
    // 580), the pivot goes to (460, 560), and taking off 100 x 50 gives (360, 510). For the
    // margins case 400 - 20 = 380 and 200 - 40 = 160, centred on (270, 480), which gives (80,
    // 400).
    const Case cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {220, 455}},
        {"pivot at the lower left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {0, 0, 100, 50}, {270, 480}},
        {"anchored to the top right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {-100, -50, 100, 50},
         {360, 510}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {80, 400}},
        {"stretched horizontally, fixed height",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -5},
         {0, 30},
         {-200, -30, 400, 30},
         {70, 545}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& child = world().CreateObject("child", &parent.GetTransform()).AddComponent<RectTransform>();
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.anchoredPosition);
        child.SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(child.GetRect(), c.local);
        ExpectNear(child.WorldCorners()[0], c.lowerLeft);
        // Removed at once so that the next case starts with an empty parent. The child reference
        // must not be used after this.
        world().DestroyImmediate(child.Owner());
    }
}

TEST_F(RectTransformTest, OffsetsAndSizesAreTwoViewsOfOneRectangle) {
    auto& child = world().CreateObject("child", &parent.GetTransform()).AddComponent<RectTransform>();
    child.Stretch();
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    // The offsets move the stretched corners inwards: (70 + 10, 380 + 20) and (470 - 30, 580 -
    // 40), which leaves 400 - 40 by 200 - 60.
    EXPECT_EQ(child.GetRect().Size(), (Vec2{360, 140}));
    ExpectNear(child.WorldCorners()[0], {80, 400});
    ExpectNear(child.WorldCorners()[2], {440, 540});

    // The anchors still span the 400 wide parent, so the requested 100 is a total size and not a
    // sizeDelta, which would have to be -300 here.
    child.SetSizeWithCurrentAnchors(Engine::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child.Size().x, 100);
}

TEST_F(RectTransformTest, ParentSizeAndLocalScaleReachTheChildren) {
    auto& child = world().CreateObject("child", &parent.GetTransform()).AddComponent<RectTransform>();
    child.Stretch();
    parent.GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    // Nothing was set on the child: a stretched rectangle takes its size from the parent when it
    // is read.
    EXPECT_EQ(child.Size(), (Vec2{200, 100}));
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto corners = child.WorldCorners();
    ExpectNear(corners[0], {70, 380});  // (270 - 200, 480 - 100)
    ExpectNear(corners[2], {470, 580});
    // The point lies 10 inside the scaled corner but well outside the unscaled rectangle, which
    // would end at (370, 530), so it is found only if the parent's scale is counted.
    EXPECT_TRUE(child.ContainsWorldPoint({460, 570}));
    parent.GetTransform().SetLocalScale({0, 0, 1});
    // The point is the exact centre, where the collapsed rectangle still sits. A zero scale cannot
    // be inverted to bring a world point into local space, so this case needs its own answer.
    EXPECT_FALSE(child.ContainsWorldPoint({270, 480}));  // scaled to nothing covers nothing
}

TEST_F(RectTransformTest, TheScalerFitsTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The scale blends the two ratios in logarithms: (width / 1080) ^ (1 - match) * (height /
    // 1920) ^ match. For 1080 x 2400 the ratios are 1 and 1.25, so a match of 0.5 gives the root
    // of 1.25, about 1.118.
    const Case cases[] = {
        {540, 960, 0, 0.5f},                   // the reference, halved
        {1080, 2400, 0, 1},                    // a taller phone, matching the width
        {1080, 2400, 1, 1.25f},                // the same phone, matching the height
        {1080, 2400, 0.5f, std::sqrt(1.25f)},  // halfway on the log scale
        {1536, 2048, 0, 1536 / 1080.0f},       // a tablet
    };
    auto& scaler = canvas.AddComponent<Engine::CanvasScaler>();
    scaler.SetMode(Engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    auto& root = *canvas.GetComponent<Engine::Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        display.Resize(c.width, c.height);
        scaler.SetMatchWidthOrHeight(c.match);
        Engine::Canvas::ForceUpdateCanvases(world());
        EXPECT_NEAR(root.ScaleFactor(), c.scale, 1e-4f);
        // The root size is in canvas units: 1080 x 2400 at scale 1.25 is 864 x 1920, so the
        // matched axis equals the reference.
        ExpectNear(root.RootSize(), {c.width / c.scale, c.height / c.scale});
        // The canvas fills the screen whatever the scale.
        auto corners = canvas.GetComponent<RectTransform>()->WorldCorners();
        ExpectNear(corners[0], {0, 0});
        ExpectNear(corners[2], {static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST_F(RectTransformTest, ARootCanvasUnderAMovedObjectStillCoversTheScreen) {
    auto& holder = world().CreateObject("holder");
    holder.GetTransform().SetPosition({100, -50, 0});
    holder.GetTransform().SetLocalScale({2, 2, 1});
    auto& view = world().CreateObject("view", &holder.GetTransform());
    view.AddComponent<RectTransform>();
    view.AddComponent<Engine::Canvas>();
    // The pass has to cancel the holder's offset and scale. Inherited as they are, they would make
    // the canvas 1080 x 1920 and shift it off the screen.
    Engine::Canvas::ForceUpdateCanvases(world());
    auto corners = view.GetComponent<RectTransform>()->WorldCorners();
    ExpectNear(corners[0], {0, 0});
    ExpectNear(corners[2], {540, 960});
}

}  // namespace

namespace {

// A root canvas with a small and a large box at its centre, and an item hung from the small box's
// lower left corner.
struct TwoBoxes {
    // The canvas is initialised first because Box creates its objects under it, and the item last
    // because it hangs from the small box; the order of the fields below keeps this.
    explicit TwoBoxes(Engine::World& world)
        : canvas(RootCanvas(world)), small(Box(world, "small", 100)), large(Box(world, "large", 300)),
          item(world.CreateObject("item", &small.GetTransform()).AddComponent<RectTransform>()) {
        item.SetAnchorMin({0, 0});
        item.SetAnchorMax({0, 0});
        item.SetSizeDelta({10, 10});
    }

    // Under the large box the local values stay until the layout runs again.
    void MoveItem() { item.GetTransform().SetParent(&large.GetTransform(), false); }
    // Before the move the item is at the small box's corner, (220, 430). Both boxes share a
    // centre, so after the move it stays there until a layout takes it to (120, 330), which makes
    // a skipped layout visible.
    Vec2 ItemCentre() const { return {item.GetTransform().Position().x, item.GetTransform().Position().y}; }

    static Engine::GameObject& RootCanvas(Engine::World& world) {
        auto& object = world.CreateObject("canvas");
        object.AddComponent<RectTransform>();
        object.AddComponent<Engine::Canvas>();
        return object;
    }
    Engine::GameObject& Box(Engine::World& world, const char* name, float side) {
        auto& box = world.CreateObject(name, &canvas.GetTransform());
        box.AddComponent<RectTransform>().SetSizeDelta({side, side});
        return box;
    }

    Engine::GameObject& canvas;
    Engine::GameObject& small;
    Engine::GameObject& large;
    RectTransform& item;
};

// The large box's lower left corner on the 540 x 960 screen.
constexpr Vec2 kMovedCentre{270 - 150, 480 - 150};

// Each world counts its own tree changes and keeps its own last layout inputs: a world laid out at
// the same count of changes as another, alive at once or gone before it, still lays out what moved.
TEST_F(RectTransformTest, AWorldLaysOutWhatMovedInItWhateverOtherWorldsDid) {
    auto other = std::make_unique<Engine::World>();
    TwoBoxes there(*other);
    Engine::Canvas::ForceUpdateCanvases(*other);
    // Moved but not laid out until the other world has been through the same steps. Both trees
    // have then changed equally often, and a count shared between worlds would make the last pass
    // below skip this move.
    there.MoveItem();
    TwoBoxes here(world());
    Engine::Canvas::ForceUpdateCanvases(world());
    here.MoveItem();
    Engine::Canvas::ForceUpdateCanvases(world());
    Engine::Canvas::ForceUpdateCanvases(*other);
    ExpectNear(here.ItemCentre(), kMovedCentre);
    ExpectNear(there.ItemCentre(), kMovedCentre);

    // Ends the first world before the next is made, which may then get the same address, so state
    // kept by address alone would be stale. The references in there are dead from here on.
    other.reset();
    auto next = std::make_unique<Engine::World>();
    TwoBoxes again(*next);
    Engine::Canvas::ForceUpdateCanvases(*next);
    again.MoveItem();
    Engine::Canvas::ForceUpdateCanvases(*next);
    ExpectNear(again.ItemCentre(), kMovedCentre);
}

}  // namespace
