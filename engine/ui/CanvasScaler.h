#pragma once
// Sets the canvas units of a root canvas: constant pixels, or scaled from a reference resolution so
// that a layout authored for one screen fits phone-shaped ones, matching the width, the height or
// a blend of both (on a logarithmic scale, so doubling and halving weigh the same).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    ScaleMode Mode() const { return mode_; }
    void SetMode(ScaleMode mode) { mode_ = mode; }
    // ConstantPixelSize: pixels per canvas unit.
    float ConstantScaleFactor() const { return constantScaleFactor_; }
    void SetConstantScaleFactor(float factor) { constantScaleFactor_ = factor; }
    // ScaleWithScreenSize: the screen size the layout was made for, in canvas units.
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; }

    float ScaleFactor(Vec2 screenPixels) const;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float constantScaleFactor_ = 1;
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0;
};

}  // namespace Engine
