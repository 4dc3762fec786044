#pragma once
// Automatic layout. Elements (labels, layout groups) report preferred sizes; controllers (content
// size fitters, layout groups) set rectangle sizes from them. A rebuild runs the horizontal axis
// first and then the vertical one, so a wrapped label knows its width before it reports its height:
// preferred widths bottom up, widths top down, preferred heights bottom up, heights top down, and
// finally every pivot position into its Transform.
#include "engine/ui/RectTransform.h"

namespace Engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float PreferredWidth() const = 0;
    virtual float PreferredHeight() const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class LayoutUtility {
public:
    // The largest preferred size among the active layout elements of the object (0 without any).
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
};

class LayoutRebuilder {
public:
    // Lays out the tree below `root` now.
    static void Rebuild(RectTransform& root);
};

}  // namespace Engine
