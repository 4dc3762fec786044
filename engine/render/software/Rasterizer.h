#pragma once
// Draws triangles and one-to-one image blits into a frame of 0xAARRGGBB pixels that stays opaque,
// blending premultiplied colour over it. Pixel centres are at half pixels: a triangle covers the
// pixels whose centre is inside it (left and top edges included, right and bottom excluded), so
// triangles sharing an edge meet without gaps or double blending. Textures are sampled at the
// nearest texel and multiplied by the vertex colour.
#include "engine/render/DrawList.h"
#include "engine/render/software/SoftwareTextures.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// One triangle of one premultiplied colour (PremultipliedColour of its vertices, or a colour that
// stands for them).
void FillTriangle(const RasterTarget& target, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                  uint32_t colour);

inline constexpr int64_t kSubPixels = 16;  // a pixel, in the units edges are found in

// The corners of a simple polygon (its outline does not cross itself), in order either way round, in
// sub-pixels: set up once, then filled in any number of bands.
struct Outline {
    std::span<const int64_t> x, y;
    bool clockwise = false;  // on the screen, y down
};

// Appends the corners' sub-pixel positions to x and y and says which way the outline turns. Nothing,
// and nothing appended, when the polygon cannot be filled row by row as one run a row (its outline
// goes down and up more than once), encloses nothing, has a corner that is not finite or more than
// 256 corners: it is drawn as its triangles instead.
std::optional<bool> PrepareOutline(std::span<const DrawVertex* const> corners, std::vector<int64_t>& x,
                                   std::vector<int64_t>& y);

// The same pixels as any triangles that tile the outline, found row by row for the whole outline at once.
void FillOutline(const RasterTarget& target, const Outline& outline, uint32_t colour);

// A vertex's colour premultiplied, as 0xAARRGGBB.
uint32_t PremultipliedColour(const DrawVertex& v);

// A premultiplied colour over an opaque pixel, as every blend here computes it.
uint32_t BlendOver(uint32_t source, uint32_t under);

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
