#pragma once
// The persistent full-screen fade overlay as the level's fade actions see it. The game's overlay
// component implements it; the actions find it among the live components.
#include "engine/tween/Tween.h"

namespace Quill::Timeline {

class IFadeOverlay {
public:
    virtual ~IFadeOverlay() = default;
    // Covers the screen, fading from clear over `duration` seconds. Returns the fade's tween, which
    // completes when the screen is covered (and is killed when a later fade takes over).
    virtual Engine::Tween DoFadeIn(float duration) = 0;
    // Covers the screen at once, then fades to clear over `duration` seconds; the tween as above.
    virtual Engine::Tween DoFadeOut(float duration) = 0;
};

}  // namespace Quill::Timeline
