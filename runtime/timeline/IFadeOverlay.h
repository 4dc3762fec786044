#pragma once
// The persistent full-screen fade overlay as the level's fade actions see it. The game's overlay
// component implements it; the actions find it among the live components.
namespace Quill::Timeline {

class IFadeOverlay {
public:
    virtual ~IFadeOverlay() = default;
    // Covers the screen, fading from clear over `duration` seconds.
    virtual void DoFadeIn(float duration) = 0;
    // Covers the screen at once, then fades to clear over `duration` seconds.
    virtual void DoFadeOut(float duration) = 0;
};

}  // namespace Quill::Timeline
