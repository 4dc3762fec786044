#pragma once
// A drawing surface for UI, drawn over the world camera. A root canvas (no canvas above it) covers
// the screen: its rectangle is the screen in canvas units, and a CanvasScaler on its object sets
// how many pixels a unit is. Surfaces are drawn in ascending sorting order; a nested canvas is
// drawn as part of its parent's surface unless it overrides the sorting. A disabled canvas hides
// (and stops touches to) everything below it.
//
// A root canvas lays out its tree again only when something below it was marked changed
// (RectTransform::MarkLayoutDirty), or when the screen, the default font or the object tree changed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

class CanvasScaler;

class Canvas : public ComponentOf<Canvas> {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // For a nested canvas: draw as a surface of its own, at its own sorting order.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    bool IsRootCanvas() const;
    // Root canvases and nested ones that override the sorting are drawn as surfaces.
    bool IsSurface() const { return IsRootCanvas() || _overrideSorting; }
    Canvas& RootCanvas();

    // Canvas units to screen pixels on the root canvas (the CanvasScaler's factor, or 1).
    float ScaleFactor() const;
    // The screen in canvas units.
    Vec2 RootSize() const;
    // Puts a root canvas over the screen: centred, scaled by ScaleFactor.
    void UpdateRootTransform();

    // Brings the layout of every canvas of the world up to date now (anchors, fitters, groups,
    // positions).
    static void ForceUpdateCanvases(World& world);
    // Lays out this root canvas's tree again with the next ForceUpdateCanvases.
    void MarkLayoutDirty() { _layoutDirty = true; }
    bool LayoutDirty() const { return _layoutDirty; }

protected:
    void Awake() override;

private:
    // The scaler on the object, looked up again after a component came or went; a copy looks it up
    // afresh.
    struct ScalerLookup {
        ScalerLookup() = default;
        ScalerLookup(const ScalerLookup&) {}
        ScalerLookup& operator=(const ScalerLookup&) { return *this; }

        const World* world = nullptr;  // the world whose version it was looked up at; null: never
        uint64_t components = 0;
        const CanvasScaler* scaler = nullptr;
    };

    const CanvasScaler* Scaler() const;

    int _sortingOrder = 0;
    bool _overrideSorting = false;
    bool _layoutDirty = true;
    mutable ScalerLookup _scaler;
};

}  // namespace Engine
