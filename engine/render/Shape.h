#pragma once
// Plain geometric shapes that renderers and masks draw without a texture, and their tessellation
// into triangles. Shapes are centred on their object's origin; polygon points are local as given.
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse, Polygon };

struct Shape {
    ShapeKind kind = ShapeKind::Rectangle;
    Vec2 size{1, 1};            // local units; rectangles and ellipses
    float cornerRadius = 0.1f;  // local units; clamped to half the shorter side
    std::vector<Vec2> points;   // polygon outline, either winding, not self-intersecting
    int segments = 48;          // ellipse outline; a rounded corner gets a quarter of it

    static Shape Rectangle(Vec2 size);
    static Shape RoundedRectangle(Vec2 size, float cornerRadius);
    static Shape Ellipse(Vec2 size);
    static Shape Polygon(std::vector<Vec2> points);
};

struct ShapeMesh {
    std::vector<Vec2> points;
    std::vector<uint16_t> indices;  // three per triangle
};

// Replaces `mesh` with the triangles of the shape (fewer than three points: no triangles).
void Tessellate(const Shape& shape, ShapeMesh& mesh);

// Every corner turns the same way and the outline goes round once.
bool IsConvex(std::span<const Vec2> outline);
// Appends the triangles of a fan from the first of `corners` corners of a convex outline (the
// renderer draws a fan of one colour as one polygon).
void AppendFan(size_t corners, std::vector<uint16_t>& indices);

}  // namespace Engine
