#include "game/player/PlayerScene.h"

#include "engine/camera/CameraRig2D.h"
#include "engine/core/World.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/fitting/CameraFit.h"
#include "game/fitting/UIEffects.h"

namespace Game::Player {
namespace {

using namespace Engine;

constexpr Vec2 kReference{1080, 1920};

GameObject& MakeCanvas(World& world, const std::string& name, int order) {
    GameObject& object = world.CreateObject(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().SetSortingOrder(order);
    auto& scaler = object.AddComponent<CanvasScaler>();
    scaler.SetMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kReference);
    return object;
}

// A child rectangle hanging from the top centre of its parent.
RectTransform& TopRect(World& world, const std::string& name, Transform& parent, Vec2 size, float y) {
    auto& rect = world.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0, y});
    return rect;
}

Image& AddImage(GameObject& object, Color color) {
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

}  // namespace

PlayerScene::PlayerScene(World& world, int levelIndex) {
    _camera = &BuildCamera(world);
    _header = &BuildHeader(world, levelIndex);
    BuildOverlay(world);
}

PlayerScene::~PlayerScene() {
    for (const Weak<GameObject>& object : {_camera, _header})
        if (object && World::Exists()) World::Current().Destroy(*object);
}

GameObject& PlayerScene::BuildCamera(World& world) {
    GameObject& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera2D>().SetBackgroundColor({0.1f, 0.1f, 0.12f, 1});
    camera.AddComponent<CameraRig2D>();
    camera.AddComponent<CameraFit>();
    return camera;
}

GameObject& PlayerScene::BuildHeader(World& world, int levelIndex) {
    Transform& canvas = MakeCanvas(world, "InGameView", 0).GetTransform();
    // White on the stage's own colours (clouds, a beige wall) needs a backing to read.
    AddImage(TopRect(world, "LabelBacking", canvas, {300, 84}, -90).Owner(), {0.18f, 0.19f, 0.26f, 0.75f});
    auto& label = TopRect(world, "LabelCurrentLevel", canvas, {600, 90}, -90).Owner().AddComponent<Label>();
    label.SetFontSize(56);
    label.SetAlignment(TextAlignment::Center);
    label.SetText("Level " + std::to_string(levelIndex + 1));
    AddImage(TopRect(world, "ProgressBack", canvas, {700, 28}, -170).Owner(), {0, 0, 0, 0.4f});
    Image& bar = AddImage(TopRect(world, "ProgressCurrentLevel", canvas, {700, 28}, -170).Owner(), {1, 0.8f, 0.3f, 1});
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0);
    progressBar = &bar;
    return canvas.Owner();
}

void PlayerScene::BuildOverlay(World& world) {
    // The overlay lives for the whole run: a later level uses the one the first made.
    if (UIFadeEffect* existing = UIFadeEffect::Instance()) {
        fade = existing;
        return;
    }
    // Its own canvas: a persistent object leaves its parent for the persistent scene.
    GameObject& object = MakeCanvas(world, "Fade", 100);
    AddImage(object, {0, 0, 0, 1});
    // The effect finds its group when it wakes, so both are added before the object wakes.
    object.SetActive(false);
    object.AddComponent<CanvasGroup>();
    fade = &object.AddComponent<UIFadeEffect>();
    object.SetActive(true);
}

void PlayerScene::ShowProgress(float progress) {
    if (!progressBar) return;
    Tweens::Kill(*progressBar);
    Tweens::FillAmount(*progressBar, progress, 0.5f);
}

float PlayerScene::Progress() const { return progressBar ? progressBar->FillAmount() : 0; }

}  // namespace Game::Player
