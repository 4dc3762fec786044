#pragma once
// A frame drawn in memory by our own rasterizer: the one drawing path of both the window and the
// headless backend, so both give the same pixels. Upright textured quads of one colour (sprites,
// images, text) are blitted one texel to one pixel, scaled ones from a resampled copy; fans of one
// colour (shapes) are drawn as one polygon, everything else as triangles. Sprite
// masks are per pixel: their coverage is found once a frame and a masked command draws only where
// the coverage allows.
#include "engine/render/DrawList.h"
#include "engine/render/software/Rasterizer.h"
#include "engine/render/software/SoftwareTextures.h"

#include <memory>
#include <vector>

namespace Engine {

class SoftwareFrame {
public:
    SoftwareFrame(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Rows of opaque 0xAARRGGBB pixels, Width() apart.
    const uint32_t* Pixels() const { return _pixels.data(); }

    void Draw(const DrawList& frame);
    std::shared_ptr<Texture> ReadPixels() const;

private:
    struct Quad;
    void DrawCommand(const DrawList& frame, const Engine::DrawCommand& command, const RasterTarget& target);
    bool AsQuad(const DrawVertex* vertices, const int* indices, Quad& quad) const;
    // How many triangles from here form a fan of one colour: 0 when fewer than two.
    uint32_t FanLength(const DrawVertex* vertices, const int* indices, uint32_t triangles);
    // A fan as one polygon where its outline allows, else as its triangles.
    void DrawFan(const DrawVertex* vertices, const int* indices, uint32_t triangles, const RasterTarget& target);
    void DrawQuad(const Quad& quad, const Texture& texture, const RasterTarget& target);
    void BuildCoverage(const DrawList& frame);
    RasterTarget TargetFor(const Engine::DrawCommand& command);

    int _width, _height;
    std::vector<uint32_t> _pixels;
    std::vector<uint8_t> _coverage;   // 1 inside a sprite mask, per pixel
    std::vector<uint8_t> _rowsDrawn;  // per row: drawn on (or cleared) this frame
    uint32_t _clearColour = 0xFF000000;
    SoftwareTextures _textures;
    std::vector<const DrawVertex*> _outline;
};

}  // namespace Engine
