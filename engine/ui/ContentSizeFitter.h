#pragma once
// Sizes its own rectangle to the preferred size of what is on its object (a label, a layout group),
// per axis.
#include "engine/ui/Layout.h"

namespace Engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public ComponentOf<ContentSizeFitter>, public ILayoutController {
public:
    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode) {
        horizontal_ = mode;
        MarkLayoutDirty(Owner());
    }
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode) {
        vertical_ = mode;
        MarkLayoutDirty(Owner());
    }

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
