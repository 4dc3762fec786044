#pragma once
// The interface's recurring motion: the persistent full-screen fade overlay that every level start
// and the level's fade actions use, a group that fades in whenever it is enabled, and a pulsing
// scale.
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/tween/Ease.h"
#include "framework/services/PersistentSingleton.h"
#include "runtime/timeline/IFadeOverlay.h"

namespace Engine {
class CanvasGroup;
}

namespace Game {

// Either covering the screen (opaque, blocking touches) or clear between fades. Exists once for the
// whole run; a later copy removes itself.
class UIFadeEffect final : public Kestra::Util::PersistentSingleton<UIFadeEffect>,
                           public Quill::Timeline::IFadeOverlay {
public:
    static void Register();

    // Covers the screen at once, then fades to clear; touches pass again once it is clear.
    Engine::Tween DoFadeOut(float duration) override;
    // Blocks touches at once and fades from clear to covering.
    Engine::Tween DoFadeIn(float duration) override;
    // Covering (opaque, interactable, blocking touches) or clear.
    void SetActiveCanvasGroup(bool enabled);

protected:
    void Awake() override;

private:
    Engine::CanvasGroup& Group() const;

    Engine::Weak<Engine::CanvasGroup> group;
};

// Fades its group in from clear on every enable.
class UIFadeIn final : public Engine::ComponentOf<UIFadeIn> {
public:
    static void Register();

    float durationFade = 1;  // seconds

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Weak<Engine::CanvasGroup> group;
};

// Pulses its object's scale up by `factor` and back down, endlessly, while enabled.
class UIAutoScale final : public Engine::ComponentOf<UIAutoScale> {
public:
    static void Register();

    void DoEffectScaleUp();
    void DoEffectScaleDown();

    Engine::Ease ease = Engine::Ease::Linear;
    float duration = 1;  // seconds each way
    float factor = 1.2f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Vec3 restingScale{1, 1, 1};  // the scale the pulse started from
};

}  // namespace Game
