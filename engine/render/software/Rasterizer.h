#pragma once
// Draws triangles and one-to-one image blits into a frame of 0xAARRGGBB pixels that stays opaque,
// blending premultiplied colour over it. Pixel centres are at half pixels: a triangle covers the
// pixels whose centre is inside it (left and top edges included, right and bottom excluded), so
// triangles sharing an edge meet without gaps or double blending. Textures are sampled at the
// nearest texel and multiplied by the vertex colour.
#include "engine/render/DrawList.h"
#include "engine/render/software/SoftwareTextures.h"

#include <cstdint>
#include <span>

namespace Engine {

struct RasterTarget {
    uint32_t* pixels = nullptr;  // rows of `width`
    int width = 0, height = 0;
    PixelRect clip;  // within the frame
    // Set for a masked command: a pixel is drawn only where the coverage equals `visibleWhere`.
    const uint8_t* coverage = nullptr;
    uint8_t visibleWhere = 1;
    // Set to clear rows lazily: 0 for a row nothing has been drawn on, which is cleared to
    // `clearColour` before the first pixel goes on it (or not at all when an opaque span covers it).
    uint8_t* rowsDrawn = nullptr;
    uint32_t clearColour = 0xFF000000;
};

// Triangle a, b, c in pixels; `image` null draws the vertex colours alone.
void FillTriangle(const RasterTarget& target, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                  const PixelImage* image);

// A simple polygon (its outline does not cross itself) of the first corner's colour, its corners in
// order either way round: the same pixels as any triangles that tile it, found row by row for the
// whole outline at once. False, drawing nothing, when the outline goes down and up more than once
// (a row could meet it in more than one run).
bool FillPolygon(const RasterTarget& target, std::span<const DrawVertex* const> corners);

// Marks with 1 in `coverage` (rows of target.width) the pixels of the triangle whose alpha (the
// texel's times the vertex's, in bytes) is above `cutoff`.
void CoverTriangle(const RasterTarget& target, uint8_t* coverage, const DrawVertex& a, const DrawVertex& b,
                   const DrawVertex& c, const PixelImage* image, uint32_t cutoff);

struct Blit {
    PixelRect source;  // in the image, the same size as `to`
    PixelRect to;      // in the frame, unclipped
    bool flipX = false, flipY = false;
    uint8_t r = 255, g = 255, b = 255, a = 255;  // multiplies the image
};

void BlitImage(const RasterTarget& target, const PixelImage& image, const Blit& blit);


}  // namespace Engine
