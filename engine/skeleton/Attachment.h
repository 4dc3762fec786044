#pragma once
// What a slot shows: a coloured shape or an image region, tessellated once when the skeleton is
// loaded so that drawing only transforms vertices.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class AttachmentKind { Rectangle, RoundedRectangle, Ellipse, Polygon, Region };

// An attachment as a skeleton file describes it. Lengths are world units, angles degrees.
struct AttachmentShape {
    AttachmentKind kind = AttachmentKind::Rectangle;
    Vec2 offset;         // centre (shapes, regions) or origin (polygons) in the bone's space
    float rotation = 0;  // about the offset
    float width = 0, height = 0;
    float cornerRadius = 0;    // rounded rectangles; clamped to half the shorter side
    int segments = 0;          // per corner (rounded rectangles) or around (ellipses)
    std::vector<Vec2> points;  // polygons: a simple outline in either winding
    Vec2 uvMin, uvMax;         // regions: the rect in texture coordinates, uvMin at the top left
};

struct Attachment {
    std::string name;
    AttachmentKind kind = AttachmentKind::Rectangle;
    Color color;
    std::string texture;  // regions only
    // Triangles in the bone's space, the shape's offset and rotation already applied.
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
    std::vector<uint16_t> indices;
    // The box of `positions`, for culling; low above high (as left by default) when unknown.
    Vec2 low{1, 1}, high{-1, -1};
};

// Fills the geometry of `out` from `shape`. False only for a polygon that is not a simple outline
// (fewer than three corners, no area, or crossing edges).
bool Tessellate(const AttachmentShape& shape, Attachment& out);

}  // namespace Engine
