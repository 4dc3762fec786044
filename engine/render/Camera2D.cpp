/*
 * Converts between world units and screen pixels for a camera centred on its object's position.
 * Every conversion rests on one scale, screen height over view height, and reads the Screen size
 * when called, so a stored result goes stale after a resize or a camera move.
 */
#include "engine/render/Camera2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

#include <stdexcept>

namespace Engine {

void Camera2D::SetOrthographicSize(float size) {
    // Written as a negation so that NaN is refused too; PixelsPerUnit divides by this size.
    if (!(size > 0)) throw std::invalid_argument("orthographic size must be positive");
    _orthographicSize = size;
}

float Camera2D::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Vec2 Camera2D::ViewSize() const { return {_orthographicSize * 2 * Aspect(), _orthographicSize * 2}; }

float Camera2D::PixelsPerUnit() const { return static_cast<float>(Screen::Height()) / (_orthographicSize * 2); }

Vec2 Camera2D::WorldToScreenPoint(Vec3 world) const { return WorldToScreen().Apply(world).XY(); }

Affine Camera2D::WorldToScreen() const {
    Vec3 eye = GetTransform().Position();
    // With a screen height of 1000 and a size of 5 the scale is 100, and a point one unit above
    // the eye lands at y = 400.
    float scale = PixelsPerUnit();
    // Screen y runs down.
    return {scale, 0, 0, -scale, Screen::Width() * 0.5f - eye.x * scale, Screen::Height() * 0.5f + eye.y * scale, 0, 0};
}

Vec3 Camera2D::ScreenToWorldPoint(Vec2 screen) const {
    Vec3 eye = GetTransform().Position();
    float scale = PixelsPerUnit();
    return {eye.x + (screen.x - Screen::Width() * 0.5f) / scale, eye.y + (Screen::Height() * 0.5f - screen.y) / scale,
            0};
}

Camera2D* Camera2D::Main() { return World::Exists() ? World::Current().FindFirst<Camera2D>() : nullptr; }

}  // namespace Engine
