#pragma once
// An orthographic 2D camera: it looks at its object's world position (x, y) and shows
// OrthographicSize world units above and below it; the width follows from the screen's aspect.
// Screen points are pixels with the origin at the top left, y down, like screenshots.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {

class Camera2D : public ComponentOf<Camera2D> {
public:
    // Half the view height, world units; must be positive.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    // Width / height of the screen.
    float Aspect() const;
    // The visible world width and height.
    Vec2 ViewSize() const;
    // Pixels per world unit on the current screen.
    float PixelsPerUnit() const;

    Vec2 WorldToScreenPoint(Vec3 world) const;
    // The same map as an affine (z is dropped), so a pass computes it once for all its vertices.
    Affine WorldToScreen() const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;

    // The first active and enabled camera, or null.
    static Camera2D* Main();

private:
    float _orthographicSize = 5;
    Color _background = {0.19f, 0.3f, 0.47f, 1};
};

}  // namespace Engine
