#pragma once
// Sizes its own rectangle to the preferred size of what is on its object (a label, a layout group),
// per axis.
#include "engine/ui/Layout.h"

namespace Engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public ComponentOf<ContentSizeFitter>, public ILayoutController {
public:
    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode) { SetLayoutInput(Owner(), horizontal_, mode); }
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode) { SetLayoutInput(Owner(), vertical_, mode); }

    void SetLayoutHorizontal() override { Fit(Axis::Horizontal, horizontal_); }
    void SetLayoutVertical() override { Fit(Axis::Vertical, vertical_); }

protected:
    void OnEnable() override { MarkLayoutDirty(Owner()); }
    void OnDisable() override { MarkLayoutDirty(Owner()); }

private:
    void Fit(Axis axis, FitMode mode);

    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace Engine
