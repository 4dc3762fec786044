#pragma once
// The game's loading screen: a bar that fills over `duration` seconds whatever the load's real
// progress, and that stays (full) until the load has ended, then goes back to the pool.
#include "engine/core/Weak.h"
#include "framework/scenes/BaseLoadingScene.h"

namespace Engine {
class Image;
}

namespace Game {

class ImageLoadingScene final : public Engine::ComponentOf<ImageLoadingScene, Kestra::SceneManagement::BaseLoadingScene> {
public:
    static void Register();

    void StartLoading(Kestra::SceneManagement::BaseContext& context) override;
    void EndLoading() override;
    void LoadingProgress(float) override {}  // the bar shows elapsed time

    float Progress() const { return _progress; }
    bool LoadingComplete() const { return loadingComplete; }

protected:
    void Update() override;

private:
    void Wait() { _waiting = true; }
    void SetProgress(float progress);

    Engine::Weak<Engine::Image> slider;
    float duration = 1;  // seconds
    // Not cleared by StartLoading: a screen reused from the pool leaves as soon as its bar is full.
    bool loadingComplete = false;
    float _progress = 0;
    bool _waiting = false;  // the bar is full; leaves once loadingComplete
};

}  // namespace Game
