#pragma once
// A frame drawn in memory by our own rasterizer: the one drawing path of both the window and the
// headless backend, so both give the same pixels. Upright textured quads of one colour (sprites,
// images, text) are blitted one texel to one pixel, scaled ones from a resampled copy; fans of one
// colour (shapes) are drawn as one polygon, everything else as triangles. Sprite
// masks are per pixel: their coverage is found once a frame and a masked command draws only where
// the coverage allows.
//
// On several threads a frame is drawn in bands of rows, each band with every command that reaches
// it (its pixels stay in the cache while all its layers go on); bands are disjoint, so the bytes
// are those of one thread drawing the whole frame. Everything else (reading the draw list,
// textures, mask coverage) happens on the calling thread first.
#include "engine/render/DrawList.h"
#include "engine/render/software/BandWorkers.h"
#include "engine/render/software/RasterSettings.h"
#include "engine/render/software/Rasterizer.h"
#include "engine/render/software/SoftwareTextures.h"

#include <memory>
#include <vector>

namespace Engine {

class SoftwareFrame {
public:
    SoftwareFrame(int width, int height, RasterSettings settings = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Rows of opaque 0xAARRGGBB pixels, Width() apart.
    const uint32_t* Pixels() const { return _pixels.data(); }

    void Draw(const DrawList& frame);
    std::shared_ptr<Texture> ReadPixels() const;

private:
    struct Quad;
    struct PointBound;
    // One thing to draw, in the draw list's order, with the rows it may touch.
    struct Step {
        enum class Kind : uint8_t { Triangle, Fan, Blit };
        Kind kind;
        uint32_t target;  // in _targets
        uint32_t item;    // in the list of its kind
        int top, bottom;  // rows, bottom excluded
    };
    struct TriangleStep {
        const DrawVertex *a, *b, *c;
        const PixelImage* image;
        bool constant;    // one colour, no image: drawn in `colour`
        uint32_t colour;  // premultiplied
    };
    struct FanStep {
        const DrawVertex* vertices;
        const int* indices;
        uint32_t triangles;
        uint32_t firstCorner, corners;  // the outline in _outlineX/Y; no corners: drawn as its triangles
        bool clockwise;
        uint32_t colour;  // premultiplied
    };
    struct BlitStep {
        const PixelImage* image;
        Blit blit;
    };

    void Plan(const DrawList& frame);
    void PlanCommand(const DrawList& frame, const Engine::DrawCommand& command);
    bool AsQuad(const DrawVertex* vertices, const int* indices, Quad& quad) const;
    // How many triangles from here form a fan of one colour: 0 when fewer than two.
    uint32_t FanLength(const DrawVertex* vertices, const int* indices, uint32_t triangles);
    void PlanTriangle(const DrawVertex* vertices, const int* indices, const PixelImage* image);
    void PlanFan(const DrawVertex* vertices, const int* indices, uint32_t triangles);
    void PlanQuad(const Quad& quad, const Texture& texture);
    // Adds a step for the rows of the current target's clip that its bound reaches.
    void AddStep(Step::Kind kind, uint32_t item, const PointBound& bound);
    // Whether a step leaves only opaque colours where it draws, which a translucent layer over them can fold into.
    void NoteStep(bool opaqueColour);
    bool FoldLayer(const FanStep& fan);
    void DrawBand(int band);
    void DrawStep(const Step& step, const RasterTarget& target) const;
    void BuildCoverage(const DrawList& frame);
    RasterTarget TargetFor(const Engine::DrawCommand& command);

    int _width, _height;
    int _bandRows;
    std::vector<uint32_t> _pixels;
    std::vector<uint8_t> _coverage;   // 1 inside a sprite mask, per pixel
    std::vector<uint8_t> _rowsDrawn;  // per row: drawn on (or cleared) this frame
    uint32_t _clearColour = 0xFF000000;
    SoftwareTextures _textures;
    // The frame's plan, kept from frame to frame so that drawing allocates nothing once it has grown.
    std::vector<RasterTarget> _targets;
    std::vector<Step> _steps;
    std::vector<TriangleStep> _triangles;
    std::vector<FanStep> _fans;
    std::vector<BlitStep> _blits;
    std::vector<const DrawVertex*> _corners;     // scratch: one fan's outline
    std::vector<int64_t> _outlineX, _outlineY;  // sub-pixels, every fan's outline
    bool _opaqueBelow = true;  // everything planned so far is an opaque colour without a mask
    std::vector<std::vector<uint32_t>> _bands;  // per band, the steps that reach it
    BandWorkers _workers;  // last: its threads stop before the plan they read goes
};

}  // namespace Engine
