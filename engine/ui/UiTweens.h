#pragma once
// Tween starters for the UI: a group's opacity, a graphic's colour alpha (images and labels) and an
// image's fill amount. The component is the tween's target, so Tweens::Kill(component) stops its
// tweens, and a tween whose component is destroyed is dropped unseen.
#include "engine/tween/Tweens.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;

namespace Tweens {

Tween Fade(CanvasGroup& group, float alpha, float duration, TweenSettings settings = {});
Tween Fade(Graphic& graphic, float alpha, float duration, TweenSettings settings = {});
Tween FillAmount(Image& image, float amount, float duration, TweenSettings settings = {});

}  // namespace Tweens
}  // namespace Engine
