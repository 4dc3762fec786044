/*
 * Plays the effect shown between scenes and then gives its object back to the pool. Starting a
 * fade hands the image to a tween, whose callbacks report progress and finally mark the transition
 * done. That change runs EndTransition, which despawns the object, after a delay for a fade and at
 * once for the null transition.
 */
#include "framework/scenes/BaseSceneTransition.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "framework/scenes/PoolService.h"

#include <cmath>
#include <stdexcept>

namespace Kestra::SceneManagement {

void BaseSceneTransition::StartTransition() {
    _isDone = false;
    // It is created in the scene being left and must see the next one.
    Owner().SetSurvivesSceneLoads(true);
}

void BaseSceneTransition::SetIsDone(bool done) {
    // Checking the old value keeps a repeated SetIsDone(true) from despawning the object twice.
    if (done && !_isDone) EndTransition();
    _isDone = done;
}

void FadeTransition::Register() {
    Engine::ComponentType<FadeTransition>("FadeTransition")
        .Field("duration", &FadeTransition::_duration)
        .Field("fadeMode", &FadeTransition::_fadeMode, {{"FadeIn", FadeMode::FadeIn}, {"FadeOut", FadeMode::FadeOut}});
}

void FadeTransition::Awake() { _image = Owner().GetComponentInChildren<Engine::Image>(true); }

void FadeTransition::StartTransition() {
    BaseSceneTransition::StartTransition();
    // Without this check the choice of start below would treat an unknown mode as FadeOut.
    if (_fadeMode != FadeMode::FadeIn && _fadeMode != FadeMode::FadeOut)
        throw std::out_of_range("FadeTransition on " + Owner().Name() + ": unknown fade mode " +
                                std::to_string(static_cast<int>(_fadeMode)));
    Engine::Image* image = _image.Get();
    if (!image) throw std::logic_error("FadeTransition on " + Owner().Name() + " has no image to fade");
    float start = _fadeMode == FadeMode::FadeIn ? 0.0f : 1.0f;
    float end = 1 - start;
    image->SetAlpha(start);
    // The callbacks hold a weak reference, so they do nothing once this component is gone.
    Engine::Weak<FadeTransition> self = this;
    Engine::TweenSettings settings;
    settings.onUpdate = [self, image, start, end] {
        // Progress is the share of the alpha range covered: a FadeOut (1 to 0) at alpha 0.25 gives
        // 0.75 / 1 = 0.75.
        if (self) self->SetProgress(std::abs(image->Alpha() - start) / std::abs(end - start));
    };
    settings.onComplete = [self] {
        if (!self) return;
        self->SetIsDone(true);
        self->SetProgress(1);
    };
    Engine::Tweens::Fade(*image, end, _duration, std::move(settings));
}

void FadeTransition::EndTransition() {
    Invoke([this] { PoolService().Despawn(Owner()); }, 0.5f);
}

void NullSceneTransition::Register() { Engine::ComponentType<NullSceneTransition>("NullSceneTransition"); }

void NullSceneTransition::StartTransition() { SetIsDone(true); }

void NullSceneTransition::EndTransition() { PoolService().Despawn(Owner()); }

}  // namespace Kestra::SceneManagement
