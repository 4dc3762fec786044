/*
 * Turns a shape description into triangles, texture coordinates and a bounding box in the bone's
 * space. Tessellate clears the old geometry, lets Outline build the shape around its own origin,
 * then has Place rotate and shift it before the box is measured. Rounded rectangles and ellipses
 * become fans around a centre vertex, rectangles and regions become two triangles, and polygons go
 * through validation and, when concave, ear clipping. The orientation tests all rest on the sign
 * of Cross.
 */
#include "engine/skeleton/Attachment.h"

#include "engine/render/Shape.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

namespace Engine {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kPi = 3.14159265f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(std::span<const Vec2> points) {
    float twice = 0;
    for (size_t i = 0; i < points.size(); ++i) twice += Cross(points[i], points[(i + 1) % points.size()]);
    return twice / 2;
}

bool OnSegment(Vec2 p, Vec2 a, Vec2 b) {
    // A zero cross product only puts p on the infinite line; the box test keeps it between a and
    // b.
    return Cross(b - a, p - a) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// True when the segments share a point, touching included.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    // A proper crossing needs each segment's ends strictly on opposite sides of the other. A zero
    // means an end lies on the other's line, which the OnSegment tests below settle.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return OnSegment(c, a, b) || OnSegment(d, a, b) || OnSegment(a, c, d) || OnSegment(b, c, d);
}

bool HasCrossingEdges(std::span<const Vec2> points) {
    size_t n = points.size();
    // Compares each pair of edges once. The inner loop starts at i + 2 because edge i + 1 shares a
    // corner with edge i and would count as meeting it.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(points[i], points[i + 1], points[j], points[(j + 1) % n])) return true;
        }
    return false;
}

// `winding` is +1 for a counter-clockwise outline, -1 for a clockwise one.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float winding) {
    // Multiplying by the winding lets one test serve both directions. Points on an edge count as
    // inside, so a corner touching a candidate ear blocks it.
    return Cross(b - a, p - a) * winding >= 0 && Cross(c - b, p - b) * winding >= 0 &&
           Cross(a - c, p - c) * winding >= 0;
}

struct Corner {
    Vec2 previous, tip, next;
};

Corner CornerAt(std::span<const Vec2> points, const std::vector<uint16_t>& ring, size_t i) {
    size_t m = ring.size();
    // Adding m before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
    return {points[ring[(i + m - 1) % m]], points[ring[i]], points[ring[(i + 1) % m]]};
}

// An ear is a convex corner whose triangle holds no other corner still in the ring; cutting it off
// leaves a simple outline.
bool IsEar(std::span<const Vec2> points, const std::vector<uint16_t>& ring, size_t i, float winding) {
    Corner k = CornerAt(points, ring, i);
    if (Cross(k.tip - k.previous, k.next - k.tip) * winding <= 0) return false;  // reflex or flat
    size_t m = ring.size();
    for (size_t j = 0; j < m; ++j) {
        if (j == i || j == (i + 1) % m || j == (i + m - 1) % m) continue;
        if (InTriangle(points[ring[j]], k.previous, k.tip, k.next, winding)) return false;
    }
    return true;
}

bool ClipEar(std::span<const Vec2> points, std::vector<uint16_t>& ring, float winding, std::vector<uint16_t>& indices) {
    size_t m = ring.size();
    for (size_t i = 0; i < m; ++i) {
        if (!IsEar(points, ring, i, winding)) continue;
        // The triangle is written before the erase, which shifts the ring, and in ring order, so
        // it keeps the outline's winding.
        indices.insert(indices.end(), {ring[(i + m - 1) % m], ring[i], ring[(i + 1) % m]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// A corner on a straight edge is never an ear; dropping it loses no area.
bool DropFlatCorner(std::span<const Vec2> points, std::vector<uint16_t>& ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
        Corner k = CornerAt(points, ring, i);
        if (Cross(k.tip - k.previous, k.next - k.tip) != 0) continue;
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// Ear clipping of a simple polygon into triangles (indices into `points`); false when it is not one.
bool TriangulatePolygon(std::span<const Vec2> points, std::vector<uint16_t>& indices) {
    indices.clear();
    if (points.size() < 3 || points.size() > UINT16_MAX) return false;
    float area = SignedArea(points);
    // Zero area gives no winding to test corners against, and ear clipping relies on edges that do
    // not cross.
    if (area == 0 || HasCrossingEdges(points)) return false;
    float winding = area > 0 ? 1.0f : -1.0f;
    if (IsConvex(points)) {
        AppendFan(points.size(), indices);
        return true;
    }
    std::vector<uint16_t> ring(points.size());
    std::iota(ring.begin(), ring.end(), uint16_t{0});
    // Each pass removes one corner or gives up, so the loop ends. An L of six corners loses three
    // ears and leaves one last triangle, four in all.
    while (ring.size() > 3)
        if (!ClipEar(points, ring, winding, indices) && !DropFlatCorner(points, ring)) return false;
    indices.insert(indices.end(), ring.begin(), ring.end());
    return true;
}

// Runs counter-clockwise from the positive x axis and does not repeat the first point; Fan closes
// the ring.
std::vector<Vec2> Ellipse(Vec2 radii, int segments) {
    std::vector<Vec2> outline;
    for (int i = 0; i < segments; ++i) {
        float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back({radii.x * std::cos(angle), radii.y * std::sin(angle)});
    }
    return outline;
}

std::vector<Vec2> RoundedRectangle(Vec2 half, float radius, int segments) {
    std::vector<Vec2> outline;
    // The arc centres go counter-clockwise from the upper right, so arc number `corner` starts at
    // `corner` quarter turns. With half (4,2) and radius 1, the first arc runs from (4,1) to (3,2)
    // and the next starts at (-3,2); the step between them is the straight top edge.
    const Vec2 centres[] = {{half.x - radius, half.y - radius},
                            {radius - half.x, half.y - radius},
                            {radius - half.x, radius - half.y},
                            {half.x - radius, radius - half.y}};
    for (int corner = 0; corner < 4; ++corner)
        for (int j = 0; j <= segments; ++j) {
            float angle = kPi / 2 * (static_cast<float>(corner) + static_cast<float>(j) / static_cast<float>(segments));
            outline.push_back(centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
    return outline;
}

// A convex outline as a fan around its centre.
void Fan(const std::vector<Vec2>& outline, Attachment& out) {
    auto rim = static_cast<uint16_t>(outline.size());
    out.positions.push_back({0, 0});
    out.positions.insert(out.positions.end(), outline.begin(), outline.end());
    // Rim points sit one past their outline index because the centre is vertex 0. The modulo
    // closes the fan: with a rim of 4, the last triangle is 0, 4, 1.
    for (uint16_t i = 0; i < rim; ++i)
        out.indices.insert(out.indices.end(),
                           {0, static_cast<uint16_t>(1 + i), static_cast<uint16_t>(1 + (i + 1) % rim)});
}

void Quad(Vec2 half, Attachment& out) {
    out.positions = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    out.indices = {0, 1, 2, 0, 2, 3};
}

void Place(const AttachmentShape& shape, Attachment& out) {
    float radians = shape.rotation * kRadiansPerDegree;
    float cs = std::cos(radians), sn = std::sin(radians);
    for (Vec2& p : out.positions) p = Vec2{cs * p.x - sn * p.y, sn * p.x + cs * p.y} + shape.offset;
}

bool Outline(const AttachmentShape& shape, Attachment& out) {
    Vec2 half{shape.width / 2, shape.height / 2};
    float radius = std::min({shape.cornerRadius, half.x, half.y});
    switch (shape.kind) {
        case AttachmentKind::Rectangle:
            Quad(half, out);
            return true;
        case AttachmentKind::RoundedRectangle:
            // A zero radius would put all points of an arc on the same corner, so the plain quad
            // is used.
            if (radius <= 0)
                Quad(half, out);
            else
                Fan(RoundedRectangle(half, radius, shape.segments), out);
            return true;
        case AttachmentKind::Ellipse:
            Fan(Ellipse(half, shape.segments), out);
            return true;
        case AttachmentKind::Polygon:
            out.positions = shape.points;
            return TriangulatePolygon(shape.points, out.indices);
        case AttachmentKind::Region:
            Quad(half, out);
            // In the order of Quad's corners, starting at the lower left. Texture v grows
            // downwards while y grows upwards, so the lower corners take uvMax.y.
            out.uvs = {{shape.uvMin.x, shape.uvMax.y},
                       {shape.uvMax.x, shape.uvMax.y},
                       {shape.uvMax.x, shape.uvMin.y},
                       shape.uvMin};
            return true;
    }
    return false;
}

}  // namespace

bool Tessellate(const AttachmentShape& shape, Attachment& out) {
    out.kind = shape.kind;
    out.positions.clear();
    out.indices.clear();
    out.uvs.clear();
    // Marks the box as unknown, and it stays so if Outline fails.
    out.low = {1, 1}, out.high = {-1, -1};
    if (!Outline(shape, out)) return false;
    // Keeps a region's coordinates and gives other shapes default ones: BuildMesh reads one uv per
    // position.
    out.uvs.resize(out.positions.size());
    Place(shape, out);
    out.low = out.high = out.positions.front();
    for (Vec2 p : out.positions) {
        out.low = {std::min(out.low.x, p.x), std::min(out.low.y, p.y)};
        out.high = {std::max(out.high.x, p.x), std::max(out.high.y, p.y)};
    }
    return true;
}

}  // namespace Engine
