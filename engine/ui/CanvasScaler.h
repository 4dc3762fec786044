#pragma once
// Sets the canvas units of a root canvas: constant pixels, or scaled from a reference resolution so
// that a layout authored for one screen fits phone-shaped ones, matching the width, the height or
// a blend of both (on a logarithmic scale, so doubling and halving weigh the same).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    ScaleMode Mode() const { return mode_; }
    void SetMode(ScaleMode mode) { Set(mode_, mode); }
    // ConstantPixelSize: pixels per canvas unit.
    float ConstantScaleFactor() const { return constantScaleFactor_; }
    void SetConstantScaleFactor(float factor) { Set(constantScaleFactor_, factor); }
    // ScaleWithScreenSize: the screen size the layout was made for, in canvas units.
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution) { Set(referenceResolution_, resolution); }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { Set(match_, match); }

    float ScaleFactor(Vec2 screenPixels) const;

protected:
    void OnEnable() override { MarkLayoutDirty(Owner()); }
    void OnDisable() override { MarkLayoutDirty(Owner()); }

private:
    template <class T>
    void Set(T& field, T value) {
        field = value;
        computedFor_ = {};
        MarkLayoutDirty(Owner());
    }

    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float constantScaleFactor_ = 1;
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0;
    // The factor last worked out and the screen it is for; the setters forget it.
    mutable Vec2 computedFor_;
    mutable float computed_ = 1;
};

}  // namespace Engine
