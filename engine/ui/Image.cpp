/*
 * Turns a sprite or plain colour into mesh geometry, cut down to the fill amount. Populate picks
 * the texture and its uv range, then shrinks area and uv together so that the picture is cropped
 * rather than squeezed. A partial radial fill goes to PopulateRadial, which builds a triangle fan
 * instead of a quad.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

// Where a ray from the rectangle's centre at `radians` (0 = up, clockwise) leaves the rectangle.
Vec2 RayToEdge(Rect area, float radians) {
    Vec2 direction{std::sin(radians), std::cos(radians)};
    Vec2 half = area.Size() * 0.5f;
    // A direction almost parallel to an axis would divide by about zero; infinity lets the other
    // side decide. In a 100 by 100 square, 45 degrees gives 70.7 for both, which is the corner.
    float tx = std::fabs(direction.x) > 1e-6f ? half.x / std::fabs(direction.x) : INFINITY;
    float ty = std::fabs(direction.y) > 1e-6f ? half.y / std::fabs(direction.y) : INFINITY;
    return area.Center() + direction * std::min(tx, ty);
}

}  // namespace

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!_sprite) return;
    PixelRect region = _sprite->Region();
    GetRectTransform().SetSizeWithCurrentAnchors(Axis::Horizontal, static_cast<float>(region.width));
    GetRectTransform().SetSizeWithCurrentAnchors(Axis::Vertical, static_cast<float>(region.height));
}

void Image::Populate(UiMesh& mesh, float) {
    Rect area = GetRectTransform().GetRect();
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (_sprite && _sprite->texture) {
        mesh.texture = _sprite->texture.get();
        uv0 = _sprite->UvMin();
        uv1 = _sprite->UvMax();
    }
    Color color = GetColor();
    float fill = _fillMethod == FillMethod::None ? 1 : _fillAmount;
    // An empty fill leaves the mesh without vertices, and PopulateRadial relies on a fill above 0.
    if (fill <= 0) return;
    switch (_fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            area.width *= fill;
            uv1.x = Lerp(uv0.x, uv1.x, fill);
            break;
        case FillMethod::Vertical:
            area.height *= fill;
            // With uv y from 0 to 1, a fill of 0.25 moves the top to 0.75, which keeps the
            // picture's bottom quarter.
            uv0.y = Lerp(uv1.y, uv0.y, fill);  // uv y runs down, the fill up
            break;
        case FillMethod::Radial360:
            if (fill < 1) return PopulateRadial(mesh, area, uv0, uv1, color);
            break;
    }
    mesh.AddQuad(area, uv0, uv1, color);
}

void Image::PopulateRadial(UiMesh& mesh, Rect area, Vec2 uv0, Vec2 uv1, Color color) const {
    auto uvAt = [&](Vec2 p) {
        float u = (p.x - area.x) / area.width, v = (p.y - area.y) / area.height;
        return Vec2{Lerp(uv0.x, uv1.x, u), Lerp(uv1.y, uv0.y, v)};
    };
    auto add = [&](Vec2 p) {
        mesh.vertices.push_back({p, uvAt(p), color});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    };
    const float full = static_cast<float>(2 * std::numbers::pi);
    float end = full * _fillAmount;
    uint16_t centre = add(area.Center());
    uint16_t previous = add(RayToEdge(area, 0));
    // The outline's corners, clockwise from the top right, and then the fill's end.
    Vec2 half = area.Size() * 0.5f;
    for (Vec2 corner : {Vec2{half.x, half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, -half.y}, Vec2{-half.x, half.y}}) {
        // Swapping the usual atan2 arguments gives 0 at the top and clockwise angles, as RayToEdge
        // expects; the left corners come out negative and are shifted by a full turn.
        float angle = std::atan2(corner.x, corner.y);
        if (angle < 0) angle += full;
        // On a square, a fill of 0.25 ends at 90 degrees: the corner at 45 is added, the one at
        // 135 stops the loop, and two triangles result.
        if (angle >= end) break;
        uint16_t next = add(area.Center() + corner);
        mesh.indices.insert(mesh.indices.end(), {centre, previous, next});
        previous = next;
    }
    uint16_t last = add(RayToEdge(area, end));
    mesh.indices.insert(mesh.indices.end(), {centre, previous, last});
}

}  // namespace Engine
