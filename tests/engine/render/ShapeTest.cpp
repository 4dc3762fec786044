/*
 * Tessellates shapes and checks the triangles by count and by summed area. A second test looks at
 * the index order, which must fan out from corner 0 for a convex polygon but not for a pentagram.
 */
#include "engine/render/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Engine::Shape;
using Engine::ShapeMesh;
using Engine::Vec2;

// Sums half the absolute cross product of each triangle, so winding does not matter, but
// overlapping triangles add up and show as too much area.
double Area(const ShapeMesh& mesh) {
    double total = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.points[mesh.indices[i]], b = mesh.points[mesh.indices[i + 1]],
             c = mesh.points[mesh.indices[i + 2]];
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return total;
}

TEST(ShapeTest, TessellationCoversTheShapesArea) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        Shape shape;
        size_t triangles;
        double area;
        double tolerance;
    };
    Shape ellipse = Shape::Ellipse({4, 2});
    ellipse.segments = 64;
    // An outline of n corners gives n - 2 triangles: 64 segments give 62, the six-cornered L gives
    // 4. Radius 5 in a 2 by 2 box comes down to 1, leaving a circle of area pi.
    const Case cases[] = {
        {"rectangle", Shape::Rectangle({3, 2}), 2, 6, 1e-6},
        {"ellipse", ellipse, 62, pi * 2 * 1, 0.02},
        {"rounded rectangle", Shape::RoundedRectangle({4, 2}, 0.5f), 50, 8 - (4 - pi) * 0.25, 0.01},
        {"oversized radius is clamped", Shape::RoundedRectangle({2, 2}, 5), 50, pi, 0.05},
        // An L: concave, listed clockwise.
        {"concave polygon", Shape::Polygon({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}), 4, 3, 1e-6},
        {"too few points", Shape::Polygon({{0, 0}, {1, 1}}), 0, 0, 0},
        {"convex polygon", Shape::Polygon({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}}), 3, 5, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeMesh mesh;
        Tessellate(c.shape, mesh);
        EXPECT_EQ(mesh.indices.size(), c.triangles * 3);
        EXPECT_NEAR(Area(mesh), c.area, c.area * c.tolerance + 1e-9);
    }
}

// The renderer draws a fan of one colour as one polygon, so a convex outline is fanned from its
// first corner; an outline that turns one way but goes round twice (a pentagram) is not convex.
TEST(ShapeTest, ConvexPolygonsAreFannedFromTheirFirstCorner) {
    ShapeMesh convex, star;
    Tessellate(Shape::Polygon({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}}), convex);
    for (size_t i = 0; i < convex.indices.size(); i += 3) EXPECT_EQ(convex.indices[i], 0);
    std::vector<Vec2> corners;
    // Stepping two fifths of a circle turns 144 degrees at each corner, 720 in all, so the turns
    // share one sign although the outline crosses itself.
    for (int k : {0, 2, 4, 1, 3}) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / 5;
        corners.push_back({std::cos(angle), std::sin(angle)});
    }
    Tessellate(Shape::Polygon(corners), star);
    bool fanned = !star.indices.empty();
    // In a fan, triangle t starts with corners 0 and t + 1.
    for (size_t i = 0; i < star.indices.size(); i += 3) fanned &= star.indices[i] == 0 && star.indices[i + 1] == i / 3 + 1;
    EXPECT_FALSE(fanned);
}

}  // namespace
