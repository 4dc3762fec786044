#pragma once
// Sizes its own rectangle to the preferred size of what is on its object (a label, a layout group),
// per axis.
#include "engine/ui/Layout.h"

namespace Engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public ComponentOf<ContentSizeFitter>, public ILayoutController {
public:
    FitMode HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode mode) { SetLayoutInput(Owner(), _horizontal, mode); }
    FitMode VerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode mode) { SetLayoutInput(Owner(), _vertical, mode); }

    void SetLayoutHorizontal() override { Fit(Axis::Horizontal, _horizontal); }
    void SetLayoutVertical() override { Fit(Axis::Vertical, _vertical); }

protected:
    void OnEnable() override { MarkLayoutDirty(Owner()); }
    void OnDisable() override { MarkLayoutDirty(Owner()); }

private:
    void Fit(Axis axis, FitMode mode);

    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

}  // namespace Engine
