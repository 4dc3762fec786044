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
    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode) { Set(_mode, mode); }
    // ConstantPixelSize: pixels per canvas unit.
    float ConstantScaleFactor() const { return _constantScaleFactor; }
    void SetConstantScaleFactor(float factor) { Set(_constantScaleFactor, factor); }
    // ScaleWithScreenSize: the screen size the layout was made for, in canvas units.
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution) { Set(_referenceResolution, resolution); }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { Set(_match, match); }

    float ScaleFactor(Vec2 screenPixels) const;

protected:
    void OnEnable() override { MarkLayoutDirty(Owner()); }
    void OnDisable() override { MarkLayoutDirty(Owner()); }

private:
    template <class T>
    void Set(T& field, T value) {
        field = value;
        _computedFor = {};
        MarkLayoutDirty(Owner());
    }

    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    float _constantScaleFactor = 1;
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0;
    // The factor last worked out and the screen it is for; the setters forget it.
    mutable Vec2 _computedFor;
    mutable float _computed = 1;
};

}  // namespace Engine
