/*
 * Each function wraps a component's getter and setter in two lambdas and hands them to To with the
 * target value, duration and settings unchanged.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine::Tweens {

// The lambdas hold a plain reference to the component, so they rely on the tween ending with its
// target, the first argument of To.
Tween Fade(CanvasGroup& group, float alpha, float duration, TweenSettings settings) {
    return To(
        group, [&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, alpha, duration,
        std::move(settings));
}

Tween Fade(Graphic& graphic, float alpha, float duration, TweenSettings settings) {
    return To(
        graphic, [&graphic] { return graphic.Alpha(); }, [&graphic](float a) { graphic.SetAlpha(a); }, alpha, duration,
        std::move(settings));
}

Tween FillAmount(Image& image, float amount, float duration, TweenSettings settings) {
    return To(
        image, [&image] { return image.FillAmount(); }, [&image](float f) { image.SetFillAmount(f); }, amount, duration,
        std::move(settings));
}

}  // namespace Engine::Tweens
