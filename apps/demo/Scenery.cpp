/*
 * Builds the demo's scene in the given world: a camera, coloured shapes for the landscape, hero
 * and moon, and a canvas with two labels. AddShape and AddLabel each create an object, set up its
 * components and hand back the one the caller goes on with, so a shape's object is reached through
 * Owner(). BuildScenery returns plain pointers to the three things the demo changes later; they
 * own nothing and hold only while those objects exist.
 */
#include "apps/demo/Scenery.h"

#include "engine/core/World.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Demo {
namespace {

using namespace Engine;

// Takes 0xRRGGBB and makes it fully opaque: 0x28325a has the bytes 40, 50 and 90, which give about
// 0.157, 0.196 and 0.353.
constexpr Color Hex(unsigned rgb) {
    return {float(rgb >> 16 & 0xff) / 255, float(rgb >> 8 & 0xff) / 255, float(rgb & 0xff) / 255, 1};
}

SpriteRenderer& AddShape(World& world, const std::string& name, Shape shape, Color color, Vec3 at, int order) {
    GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetShape(std::move(shape));
    renderer.SetColor(color);
    renderer.SetSortingOrder(order);
    return renderer;
}

Label& AddLabel(World& world, Transform& canvas, float y, float size, Color color) {
    GameObject& object = world.CreateObject("label", &canvas);
    auto& rect = object.AddComponent<RectTransform>();
    // Both anchors sit at one point, the middle of the canvas's top edge, so the size delta is the
    // label's whole size: for the title's font size of 96 that is 960 by 153.6.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetSizeDelta({960, size * 1.6f});
    rect.SetAnchoredPosition({0, y});
    auto& label = object.AddComponent<Label>();
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(TextAlignment::Center);
    return label;
}

}  // namespace

Scenery BuildScenery(World& world) {
    auto& camera = world.CreateObject("camera").AddComponent<Camera2D>();
    camera.SetOrthographicSize(4.8f);
    camera.SetBackgroundColor(Hex(0x28325a));

    AddShape(world, "far hill", Shape::Ellipse({9, 4}), Hex(0x3d5a6e), {-2.5f, -4.2f, 0}, 0);
    AddShape(world, "near hill", Shape::Ellipse({10, 4.4f}), Hex(0x4f7a5c), {3, -4.8f, 0}, 1);
    AddShape(world, "trunk", Shape::Rectangle({0.35f, 1.6f}), Hex(0x6b4a32), {1.6f, -1.9f, 0}, 2);
    AddShape(world, "crown", Shape::Ellipse({1.9f, 1.7f}), Hex(0x2f6b45), {1.6f, -0.8f, 0}, 3);
    Scenery scenery;
    scenery.hero = &AddShape(world, "hero", Shape::RoundedRectangle({0.55f, 0.9f}, 0.22f), Hex(0xf2b35e),
                             {-2.6f, -2.2f, 0}, 4).Owner();
    // Starts lower than the other shapes and at the x where the demo's tween ends, -1.4, so the
    // moon rises straight up.
    scenery.moon = &AddShape(world, "moon", Shape::Ellipse({0.9f, 0.9f}), Hex(0xf4efd2), {-1.4f, -5.5f, 0}, 0).Owner();

    GameObject& hud = world.CreateObject("hud");
    hud.AddComponent<RectTransform>();
    hud.AddComponent<Canvas>();
    auto& scaler = hud.AddComponent<CanvasScaler>();
    scaler.SetMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    AddLabel(world, hud.GetTransform(), -160, 96, Hex(0xf4efd2)).SetText("<b>Quill</b>");
    scenery.caption = &AddLabel(world, hud.GetTransform(), -290, 44, Hex(0xc8d2e6));
    return scenery;
}

}  // namespace Demo
