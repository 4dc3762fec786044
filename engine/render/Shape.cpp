/*
 * Turns a Shape into an outline and triangle indices. Tessellate empties the mesh and hands it to
 * the code for the shape's kind, which writes the points first, since the indices are made from
 * their number and order. Rectangles, ellipses and rounded rectangles are fanned from point 0; a
 * polygon is fanned if IsConvex accepts it and ear clipped otherwise.
 */
#include "engine/render/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace Engine {
namespace {

// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise with y
// up. (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

void Fan(ShapeMesh& mesh) { AppendFan(mesh.points.size(), mesh.indices); }

void Arc(ShapeMesh& mesh, Vec2 centre, Vec2 radius, float fromRadians, int steps) {
    // Both ends are included, giving steps + 1 points, so the straight sides run between the ends
    // of neighbouring arcs.
    for (int i = 0; i <= steps; ++i) {
        float angle = fromRadians + static_cast<float>(std::numbers::pi / 2) * i / steps;
        mesh.points.push_back({centre.x + radius.x * std::cos(angle), centre.y + radius.y * std::sin(angle)});
    }
}

void EllipseOutline(const Shape& shape, ShapeMesh& mesh) {
    // Fewer than three points would enclose nothing.
    int segments = std::max(shape.segments, 3);
    for (int i = 0; i < segments; ++i) {
        float angle = static_cast<float>(2 * std::numbers::pi) * i / segments;
        mesh.points.push_back({shape.size.x * 0.5f * std::cos(angle), shape.size.y * 0.5f * std::sin(angle)});
    }
    Fan(mesh);
}

void RoundedOutline(const Shape& shape, ShapeMesh& mesh) {
    Vec2 half = shape.size * 0.5f;
    // A size of 1 x 0.4 with radius 0.3 gets radius 0.2, which turns the short sides into half
    // circles.
    float r = std::clamp(shape.cornerRadius, 0.0f, std::min(half.x, half.y));
    // 48 segments give 12 steps and 13 points a corner; below 8 there is one step, a straight cut
    // across the corner.
    int steps = std::max(shape.segments / 4, 1);
    const float quarter = static_cast<float>(std::numbers::pi / 2);
    Arc(mesh, {half.x - r, half.y - r}, {r, r}, 0, steps);
    Arc(mesh, {-half.x + r, half.y - r}, {r, r}, quarter, steps);
    Arc(mesh, {-half.x + r, -half.y + r}, {r, r}, 2 * quarter, steps);
    Arc(mesh, {half.x - r, -half.y + r}, {r, r}, 3 * quarter, steps);
    Fan(mesh);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Expects a, b, c counter-clockwise. Points on an edge count as inside, so an outline corner
    // that touches a candidate ear blocks it.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsEar(const std::vector<Vec2>& pts, const std::vector<uint16_t>& ring, size_t i) {
    size_t n = ring.size();
    // Adding n - 1 instead of subtracting 1 keeps the unsigned index from wrapping at i = 0.
    Vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
    if (Cross(a, b, c) <= 0) return false;  // reflex or degenerate
    for (size_t j = 0; j < n; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        if (InTriangle(pts[ring[j]], a, b, c)) return false;
    }
    return true;
}

// A convex outline is fanned (the renderer draws a fan of one colour as one polygon); any other is
// ear clipped: O(n^2), plenty for hand-made outlines.
void EarClip(const Shape& shape, ShapeMesh& mesh) {
    mesh.points = shape.points;
    size_t n = mesh.points.size();
    if (n < 3) return;
    if (IsConvex(mesh.points)) {
        Fan(mesh);
        return;
    }
    // The sum is twice the signed area, and its sign gives the winding. A clockwise outline of
    // five points is walked as 4, 3, 2, 1, 0, because IsEar accepts only counter-clockwise
    // corners.
    double area = 0;
    for (size_t i = 0; i < n; ++i) area += Cross({0, 0}, mesh.points[i], mesh.points[(i + 1) % n]);
    std::vector<uint16_t> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint16_t>(area >= 0 ? i : n - 1 - i);  // counter-clockwise
    // Each pass cuts off one corner as a triangle: five points take two passes, and the last three
    // make the third triangle.
    while (ring.size() > 3) {
        size_t ear = 0;
        while (ear < ring.size() && !IsEar(mesh.points, ring, ear)) ++ear;
        if (ear == ring.size()) break;  // degenerate rest: give up on it rather than loop
        size_t m = ring.size();
        mesh.indices.insert(mesh.indices.end(), {ring[(ear + m - 1) % m], ring[ear], ring[(ear + 1) % m]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    // After an early break more than three corners are left and nothing is added; the triangles
    // already cut stay.
    if (ring.size() == 3) mesh.indices.insert(mesh.indices.end(), ring.begin(), ring.end());
}

}  // namespace

bool IsConvex(std::span<const Vec2> points) {
    const size_t n = points.size();
    bool left = false, right = false;
    float turning = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        float turn = Cross(a, b, c);
        // A point on a straight line turns by 0 and sets neither flag, so it does not spoil
        // convexity.
        left |= turn > 0, right |= turn < 0;
        // Adds the signed angle turned at b. A square sums to 4 * 90 = 360 degrees; a five-pointed
        // star turns one way too but sums to 720, so the check below rejects it.
        turning += std::atan2(turn, (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    }
    return !(left && right) && std::fabs(std::fabs(turning) - 2 * std::numbers::pi_v<float>) < 0.01f;
}

void AppendFan(size_t corners, std::vector<uint16_t>& indices) {
    // Writing i + 1 < corners avoids unsigned wrap at zero corners. Four corners give 0,1,2 and
    // 0,2,3; fewer than three give nothing. Indices count from 0, so the outline must be the first
    // points of its mesh.
    for (size_t i = 1; i + 1 < corners; ++i)
        indices.insert(indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
}

Shape Shape::Rectangle(Vec2 size) {
    Shape shape;
    shape.size = size;
    return shape;
}

Shape Shape::RoundedRectangle(Vec2 size, float cornerRadius) {
    Shape shape = Rectangle(size);
    shape.kind = ShapeKind::RoundedRectangle;
    shape.cornerRadius = cornerRadius;
    return shape;
}

Shape Shape::Ellipse(Vec2 size) {
    Shape shape = Rectangle(size);
    shape.kind = ShapeKind::Ellipse;
    return shape;
}

Shape Shape::Polygon(std::vector<Vec2> points) {
    Shape shape;
    shape.kind = ShapeKind::Polygon;
    shape.points = std::move(points);
    return shape;
}

void Tessellate(const Shape& shape, ShapeMesh& mesh) {
    mesh.points.clear();
    mesh.indices.clear();
    switch (shape.kind) {
        case ShapeKind::Rectangle: {
            Vec2 half = shape.size * 0.5f;
            mesh.points = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
            Fan(mesh);
            break;
        }
        case ShapeKind::RoundedRectangle:
            RoundedOutline(shape, mesh);
            break;
        case ShapeKind::Ellipse:
            EllipseOutline(shape, mesh);
            break;
        case ShapeKind::Polygon:
            EarClip(shape, mesh);
            break;
    }
}

}  // namespace Engine
