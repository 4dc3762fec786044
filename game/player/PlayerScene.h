#pragma once
// What the gameplay scene provides around a level, made for the level player: the camera with its
// rig and fitter, the in-level header (level number and progress bar) and the full-screen fade
// overlay on top.
#include "engine/core/Weak.h"

#include <string>

namespace Engine {
class GameObject;
class Image;
class Label;
class World;
}  // namespace Engine

namespace Game {
class UIFadeEffect;
}

namespace Game::Player {

class PlayerScene {
public:
    // `levelIndex` is 0-based; the header shows it 1-based.
    PlayerScene(Engine::World& world, int levelIndex);
    // Destroys the camera and the header; the fade overlay stays for the next level.
    ~PlayerScene();
    PlayerScene(const PlayerScene&) = delete;
    PlayerScene& operator=(const PlayerScene&) = delete;

    UIFadeEffect* Fade() const { return fade.Get(); }
    // Moves the bar to `progress` (0..1) over half a second, from where it is now.
    void ShowProgress(float progress);
    float Progress() const;

    // The main camera with its rig and fitter, which the level's cameraman drives.
    static Engine::GameObject& BuildCamera(Engine::World& world);

private:
    Engine::GameObject& BuildHeader(Engine::World& world, int levelIndex);
    void BuildOverlay(Engine::World& world);

    Engine::Weak<Engine::GameObject> _camera;
    Engine::Weak<Engine::GameObject> _header;
    Engine::Weak<UIFadeEffect> fade;
    Engine::Weak<Engine::Image> progressBar;
};

}  // namespace Game::Player
