#pragma once
// What plays when a scene is left (exit transition) and entered (enter transition). The context
// creates one from a template and starts it; it polls IsDone once per frame for an exit transition
// and does not wait for an enter transition. A transition outlives the scene it was created in and
// returns itself to the pool when it is finished.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace Engine {
class Image;
}

namespace Kestra::SceneManagement {

class BaseSceneTransition : public Engine::Component {
public:
    bool IsDone() const { return _isDone; }
    float Progress() const { return _progress; }  // 0..1

    virtual void StartTransition();

protected:
    // False to true first ends the transition (EndTransition), then stores true; any other change
    // only stores the value.
    void SetIsDone(bool done);
    void SetProgress(float progress) { _progress = progress; }
    virtual void EndTransition() {}

private:
    bool _isDone = false;
    float _progress = 0;
};

enum class FadeMode { FadeIn = 0, FadeOut = 1 };

// Fades the alpha of its full-screen image: FadeIn from 0 to 1 (covering what is below), FadeOut
// from 1 to 0. The image is the first one on its object or below it.
class FadeTransition : public Engine::ComponentOf<FadeTransition, BaseSceneTransition> {
public:
    static void Register();

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    FadeMode GetFadeMode() const { return _fadeMode; }
    void SetFadeMode(FadeMode mode) { _fadeMode = mode; }

    // A mode other than FadeIn or FadeOut is std::out_of_range; a template without an image is
    // std::logic_error.
    void StartTransition() override;

protected:
    // Finds the image; a subclass that overrides Awake calls this first.
    void Awake() override;
    // Back to the pool half a second after the fade ends, so its last frame stays on screen.
    void EndTransition() override;

private:
    float _duration = 0;  // seconds of scaled time
    FadeMode _fadeMode = FadeMode::FadeIn;
    Engine::Weak<Engine::Image> _image;
};

// No transition: done the moment it starts, and back to the pool at once.
class NullSceneTransition : public Engine::ComponentOf<NullSceneTransition, BaseSceneTransition> {
public:
    static void Register();

    void StartTransition() override;

protected:
    void EndTransition() override;
};

}  // namespace Kestra::SceneManagement
