#include "engine/render/software/SoftwareFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <thread>

namespace Engine {
namespace {

// The four distinct vertices of two triangles that share an edge.
bool FourCorners(const int* indices, int (&corners)[4]) {
    int count = 0;
    for (int k = 0; k < 6; ++k)
        if (std::find(corners, corners + count, indices[k]) == corners + count) {
            if (count == 4) return false;
            corners[count++] = indices[k];
        }
    return count == 4;
}

// Most triangles are not half of an upright rectangle: the first needs two corners in a column and
// two in a row.
bool MayBeUpright(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    auto near = [](float p, float q) { return std::fabs(p - q) < 1; };
    return (near(a.x, b.x) || near(b.x, c.x) || near(a.x, c.x)) && (near(a.y, b.y) || near(b.y, c.y) || near(a.y, c.y));
}

// The first pixel whose centre is at or past the coordinate, as triangles count them.
float SnapPixel(float v) { return std::ceil(v - 0.5f); }

}  // namespace

// The box of a shape's finite corners: those are all that get drawn (a triangle with a corner that
// is not finite is left out).
struct SoftwareFrame::PointBound {
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;

    // False for a corner that is not finite.
    bool Add(const DrawVertex& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        return true;
    }

    // Whether the box, a pixel larger, meets the clip.
    bool Reaches(const PixelRect& clip) const {
        return left - 1 < static_cast<float>(clip.x + clip.width) && right + 1 > static_cast<float>(clip.x) &&
               top - 1 < static_cast<float>(clip.y + clip.height) && bottom + 1 > static_cast<float>(clip.y);
    }
};

struct SoftwareFrame::Quad {
    PixelRect target;
    float u0, v0, u1, v1;  // at the target's left, top, right and bottom edges
    DrawVertex color;
};

int DefaultRasterThreads() {
    // Beyond four, waking the threads costs about what a band of a phone-sized frame saves.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

SoftwareFrame::SoftwareFrame(int width, int height, RasterSettings settings)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _bandRows(settings.threads > 1 ? std::max(settings.bandRows, 1) : _height),
      _pixels(static_cast<size_t>(_width) * _height, 0xFF000000),
      _bands(static_cast<size_t>((_height + _bandRows - 1) / _bandRows)),
      _workers(settings.threads) {}

void SoftwareFrame::Draw(const DrawList& frame) {
    // The screen is opaque whatever the clear colour's alpha says.
    const Color& clear = frame.clearColor;
    using V = DrawVertex;
    _clearColour = 0xFF000000u | uint32_t{V::ToByte(clear.r)} << 16 | uint32_t{V::ToByte(clear.g)} << 8 | V::ToByte(clear.b);
    // Rows are cleared as they are first drawn on: most scenes cover most rows with opaque
    // backgrounds, and those rows then need no clear at all.
    _rowsDrawn.assign(static_cast<size_t>(_height), 0);
    Plan(frame);
    _workers.Run(static_cast<int>(_bands.size()), [this](int band) { DrawBand(band); });
    _textures.EndFrame();
}

void SoftwareFrame::Plan(const DrawList& frame) {
    _targets.clear(), _steps.clear(), _triangles.clear(), _fans.clear(), _blits.clear();
    _outlineX.clear(), _outlineY.clear();
    _opaqueBelow = true;
    for (std::vector<uint32_t>& band : _bands) band.clear();
    bool coverageBuilt = false;
    for (const Engine::DrawCommand& command : frame.Commands()) {
        if (command.state.mask != MaskInteraction::None && !coverageBuilt) {
            BuildCoverage(frame);
            coverageBuilt = true;
        }
        _targets.push_back(TargetFor(command));
        if (!_targets.back().clip.Empty()) PlanCommand(frame, command);
    }
    for (uint32_t i = 0; i < _steps.size(); ++i) {
        const Step& step = _steps[i];
        for (int band = step.top / _bandRows; band * _bandRows < step.bottom; ++band)
            _bands[static_cast<size_t>(band)].push_back(i);
    }
}

RasterTarget SoftwareFrame::TargetFor(const Engine::DrawCommand& command) {
    RasterTarget target{_pixels.data(), _width, _height, {0, 0, _width, _height}};
    target.rowsDrawn = _rowsDrawn.data();
    target.clearColour = _clearColour;
    if (command.state.clip) target.clip = command.state.clip->Intersection(target.clip);
    if (command.state.mask != MaskInteraction::None) {
        target.coverage = _coverage.data();
        target.visibleWhere = command.state.mask == MaskInteraction::VisibleInsideMask ? 1 : 0;
    }
    return target;
}

void SoftwareFrame::PlanCommand(const DrawList& frame, const Engine::DrawCommand& command) {
    const DrawVertex* vertices = frame.Vertices().data() + command.firstVertex;
    const int* indices = frame.Indices().data() + command.firstIndex;
    const Texture* texture = command.state.texture;
    const PixelImage* image = texture ? &_textures.Get(*texture) : nullptr;
    for (uint32_t i = 0; i + 2 < command.indexCount; i += 3) {
        Quad quad;
        // Plain colour rectangles are fans too; only a texture needs the blit's one-to-one mapping.
        if (texture && i + 5 < command.indexCount && AsQuad(vertices, indices + i, quad)) {
            PlanQuad(quad, *texture);
            i += 3;
            continue;
        }
        if (!texture) {
            uint32_t triangles = FanLength(vertices, indices + i, (command.indexCount - i) / 3);
            if (triangles > 1) {
                PlanFan(vertices, indices + i, triangles);
                i += 3 * (triangles - 1);
                continue;
            }
        }
        PlanTriangle(vertices, indices + i, image);
    }
}

bool SoftwareFrame::AsQuad(const DrawVertex* vertices, const int* indices, Quad& quad) const {
    if (!MayBeUpright(vertices[indices[0]], vertices[indices[1]], vertices[indices[2]])) return false;
    // Whole pixels: a blit is one texel to one pixel, and text stays crisp.
    int corners[4];
    if (!FourCorners(indices, corners)) return false;
    const DrawVertex& a = vertices[corners[0]];
    float x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const DrawVertex& v = vertices[corners[k]];
        if (std::memcmp(&v.r, &a.r, 4) != 0) return false;  // one colour
        x[k] = SnapPixel(v.x), y[k] = SnapPixel(v.y);
    }
    float left = *std::min_element(x, x + 4), right = *std::max_element(x, x + 4);
    float top = *std::min_element(y, y + 4), bottom = *std::max_element(y, y + 4);
    // A blit may need a copy of its size; one far larger than the frame (a sprite zoomed past the
    // screen) is drawn as triangles instead, which sample the texture itself.
    const float most = 2.0f * static_cast<float>(std::max(_width, _height));
    if (!(left < right && top < bottom) || right - left > most || bottom - top > most || std::fabs(left) > most ||
        std::fabs(top) > most)
        return false;
    // Every corner of the rectangle once, with u following x alone and v following y alone.
    bool seen[4] = {};
    float u[2] = {}, v[2] = {};
    for (int k = 0; k < 4; ++k) {
        if ((x[k] != left && x[k] != right) || (y[k] != top && y[k] != bottom)) return false;
        int column = x[k] == right, line = y[k] == bottom;
        if (seen[column * 2 + line]) return false;
        seen[column * 2 + line] = true;
        u[column] = vertices[corners[k]].u, v[line] = vertices[corners[k]].v;
    }
    for (int k = 0; k < 4; ++k) {
        const DrawVertex& p = vertices[corners[k]];
        if (p.u != u[x[k] == right] || p.v != v[y[k] == bottom]) return false;
    }
    quad.target = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
    quad.color = a;
    quad.u0 = u[0], quad.u1 = u[1], quad.v0 = v[0], quad.v1 = v[1];
    return true;
}

uint32_t SoftwareFrame::FanLength(const DrawVertex* vertices, const int* indices, uint32_t triangles) {
    // Triangles (c, a, b), (c, b, d), (c, d, e)... of one colour share c and each the edge before.
    auto sameColour = [&](int i) { return std::memcmp(&vertices[i].r, &vertices[indices[0]].r, 4) == 0; };
    uint32_t count = 1;
    while (count < triangles && indices[3 * count] == indices[0] &&
           indices[3 * count + 1] == indices[3 * count - 1] && sameColour(indices[3 * count + 2]))
        ++count;
    return count < 2 || !sameColour(indices[1]) || !sameColour(indices[2]) ? 0 : count;
}

void SoftwareFrame::PlanTriangle(const DrawVertex* vertices, const int* indices, const PixelImage* image) {
    const DrawVertex &a = vertices[indices[0]], &b = vertices[indices[1]], &c = vertices[indices[2]];
    PointBound bound;
    for (const DrawVertex* p : {&a, &b, &c})
        if (!bound.Add(*p)) return;  // not drawn
    if (!bound.Reaches(_targets.back().clip)) return;
    const bool constant = !image && std::memcmp(&a.r, &b.r, 4) == 0 && std::memcmp(&a.r, &c.r, 4) == 0;
    const uint32_t colour = PremultipliedColour(a);
    NoteStep(constant && colour >> 24 == 255);
    _triangles.push_back({&a, &b, &c, image, constant, colour});
    AddStep(Step::Kind::Triangle, static_cast<uint32_t>(_triangles.size() - 1), bound);
}

void SoftwareFrame::PlanFan(const DrawVertex* vertices, const int* indices, uint32_t triangles) {
    // The centre, the first rim corner and each triangle's last one are every corner of the fan (each
    // triangle starts where the one before ended). A corner that is not finite leaves out only the
    // triangles it belongs to.
    PointBound bound;
    bound.Add(vertices[indices[0]]), bound.Add(vertices[indices[1]]);
    for (uint32_t t = 0; t < triangles; ++t) bound.Add(vertices[indices[3 * t + 2]]);
    if (!bound.Reaches(_targets.back().clip)) return;
    const DrawVertex& c = vertices[indices[0]];
    FanStep fan{vertices, indices, triangles, static_cast<uint32_t>(_outlineX.size()), 0, false, PremultipliedColour(c)};
    // Its triangles must all turn the same way: then the centre of a fan that comes back to its
    // first edge is inside the outline, that of an open one on it, and the outline is simple.
    bool clockwise = false, anticlockwise = false;
    for (uint32_t t = 0; t < triangles; ++t) {
        const DrawVertex &a = vertices[indices[3 * t + 1]], &b = vertices[indices[3 * t + 2]];
        float turn = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
        clockwise |= turn > 0, anticlockwise |= turn < 0;
    }
    if (!(clockwise && anticlockwise)) {
        // So its outline is simple: the rim when it comes back to its first edge, else the centre and the rim.
        const bool closed = indices[3 * triangles - 1] == indices[1];
        _corners.clear();
        if (!closed) _corners.push_back(&c);
        for (uint32_t t = 0; t < triangles; ++t) _corners.push_back(&vertices[indices[3 * t + 1]]);
        if (!closed) _corners.push_back(&vertices[indices[3 * triangles - 1]]);
        if (std::optional<bool> turns = PrepareOutline(_corners, _outlineX, _outlineY)) {
            fan.corners = static_cast<uint32_t>(_corners.size());
            fan.clockwise = *turns;
        }
    }
    if (FoldLayer(fan)) {
        _outlineX.resize(fan.firstCorner), _outlineY.resize(fan.firstCorner);
        return;
    }
    NoteStep(fan.colour >> 24 == 255);
    _fans.push_back(fan);
    AddStep(Step::Kind::Fan, static_cast<uint32_t>(_fans.size() - 1), bound);
}

void SoftwareFrame::NoteStep(bool opaqueColour) {
    _opaqueBelow = _opaqueBelow && opaqueColour && !_targets.back().coverage;
}

// A translucent layer of one colour over the whole frame, above nothing but opaque colours, is not
// drawn: each colour beneath it (and the clear colour) becomes the layer over that colour, which
// is exactly what blending the layer afterwards gives, and saves a pass over every pixel (a night
// tint over a scene).
bool SoftwareFrame::FoldLayer(const FanStep& fan) {
    const RasterTarget& target = _targets.back();
    const uint32_t alpha = fan.colour >> 24;
    if (!_opaqueBelow || fan.corners != 4 || alpha == 0 || alpha == 255 || target.coverage ||
        target.clip != PixelRect{0, 0, _width, _height})
        return false;
    // An upright rectangle (each side along x or y) whose opposite corners are at or beyond the
    // frame's edges.
    const int64_t* x = _outlineX.data() + fan.firstCorner;
    const int64_t* y = _outlineY.data() + fan.firstCorner;
    const int64_t right = int64_t{_width} * kSubPixels, bottom = int64_t{_height} * kSubPixels;
    for (int i = 0; i < 4; ++i)
        if ((x[i] != x[(i + 1) % 4]) == (y[i] != y[(i + 1) % 4])) return false;
    if (std::min(x[0], x[2]) > 0 || std::max(x[0], x[2]) < right || std::min(y[0], y[2]) > 0 ||
        std::max(y[0], y[2]) < bottom)
        return false;
    for (FanStep& below : _fans) below.colour = BlendOver(fan.colour, below.colour);
    for (TriangleStep& below : _triangles) below.colour = BlendOver(fan.colour, below.colour);
    _clearColour = BlendOver(fan.colour, _clearColour);
    for (RasterTarget& each : _targets) each.clearColour = _clearColour;
    return true;
}

void SoftwareFrame::PlanQuad(const Quad& quad, const Texture& texture) {
    const DrawVertex& c = quad.color;
    float uMin = std::min(quad.u0, quad.u1), uMax = std::max(quad.u0, quad.u1);
    float vMin = std::min(quad.v0, quad.v1), vMax = std::max(quad.v0, quad.v1);
    auto texels = [](float from, int size) {
        return static_cast<int>(std::lround(std::clamp(from, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    int x0 = texels(uMin, texture.Width()), x1 = texels(uMax, texture.Width());
    int y0 = texels(vMin, texture.Height()), y1 = texels(vMax, texture.Height());
    const PixelRect rows = quad.target.Intersection(_targets.back().clip);
    if (x1 <= x0 || y1 <= y0 || rows.Empty()) return;
    Blit blit{{x0, y0, x1 - x0, y1 - y0}, quad.target, quad.u0 > quad.u1, quad.v0 > quad.v1, c.r, c.g, c.b, c.a};
    const PixelImage* image = &_textures.Get(texture);
    if (blit.source.width != quad.target.width || blit.source.height != quad.target.height) {
        image = &_textures.GetScaled(texture, blit.source, quad.target.width, quad.target.height);
        blit.source = {0, 0, quad.target.width, quad.target.height};
    }
    NoteStep(false);
    _blits.push_back({image, blit});
    _steps.push_back({Step::Kind::Blit, static_cast<uint32_t>(_targets.size() - 1),
                      static_cast<uint32_t>(_blits.size() - 1), rows.y, rows.y + rows.height});
}

void SoftwareFrame::AddStep(Step::Kind kind, uint32_t item, const PointBound& bound) {
    const PixelRect& clip = _targets.back().clip;
    // A row a pixel beyond the corners' either way: sub-pixel rounding cannot reach past it.
    auto row = [&](float y) {
        return static_cast<int>(std::clamp(y, static_cast<float>(clip.y), static_cast<float>(clip.y + clip.height)));
    };
    _steps.push_back({kind, static_cast<uint32_t>(_targets.size() - 1), item, row(std::floor(bound.top) - 1),
                      row(std::ceil(bound.bottom) + 1)});
}

void SoftwareFrame::DrawBand(int band) {
    const int top = band * _bandRows, bottom = std::min(top + _bandRows, _height);
    const PixelRect rows{0, top, _width, bottom - top};
    for (uint32_t i : _bands[static_cast<size_t>(band)]) {
        const Step& step = _steps[i];
        RasterTarget target = _targets[step.target];
        target.clip = target.clip.Intersection(rows);
        if (!target.clip.Empty()) DrawStep(step, target);
    }
    for (int y = top; y < bottom; ++y)
        if (!_rowsDrawn[static_cast<size_t>(y)])
            std::fill_n(_pixels.begin() + static_cast<ptrdiff_t>(y) * _width, _width, _clearColour);
}

void SoftwareFrame::DrawStep(const Step& step, const RasterTarget& target) const {
    switch (step.kind) {
        case Step::Kind::Triangle: {
            const TriangleStep& t = _triangles[step.item];
            if (t.constant)
                FillTriangle(target, *t.a, *t.b, *t.c, t.colour);
            else
                FillTriangle(target, *t.a, *t.b, *t.c, t.image);
            return;
        }
        case Step::Kind::Fan: {
            const FanStep& fan = _fans[step.item];
            if (fan.corners > 0) {
                const Outline outline{std::span(_outlineX).subspan(fan.firstCorner, fan.corners),
                                      std::span(_outlineY).subspan(fan.firstCorner, fan.corners), fan.clockwise};
                FillOutline(target, outline, fan.colour);
                return;
            }
            for (uint32_t t = 0; t < fan.triangles; ++t)
                FillTriangle(target, fan.vertices[fan.indices[3 * t]], fan.vertices[fan.indices[3 * t + 1]],
                             fan.vertices[fan.indices[3 * t + 2]], fan.colour);
            return;
        }
        case Step::Kind::Blit: {
            const BlitStep& blit = _blits[step.item];
            BlitImage(target, *blit.image, blit.blit);
            return;
        }
    }
}

void SoftwareFrame::BuildCoverage(const DrawList& frame) {
    _coverage.assign(static_cast<size_t>(_width) * _height, 0);
    RasterTarget target{_pixels.data(), _width, _height, {0, 0, _width, _height}};
    for (const Engine::DrawCommand& mask : frame.MaskCommands()) {
        const DrawVertex* vertices = frame.Vertices().data() + mask.firstVertex;
        const int* indices = frame.Indices().data() + mask.firstIndex;
        const PixelImage* image = mask.state.texture ? &_textures.Get(*mask.state.texture) : nullptr;
        auto cutoff = static_cast<uint32_t>(std::clamp(mask.alphaCutoff, 0.0f, 1.0f) * 255.0f);
        for (uint32_t i = 0; i + 2 < mask.indexCount; i += 3)
            CoverTriangle(target, _coverage.data(), vertices[indices[i]], vertices[indices[i + 1]],
                          vertices[indices[i + 2]], image, cutoff);
    }
}

std::shared_ptr<Texture> SoftwareFrame::ReadPixels() const {
    auto texture = Texture::Create(_width, _height);
    std::vector<uint8_t> rgba(_pixels.size() * 4);
    for (size_t i = 0; i < _pixels.size(); ++i) {
        uint32_t p = _pixels[i];
        rgba[i * 4] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    texture->Write(0, 0, _width, _height, rgba.data(), _width * 4);
    texture->SetName("screenshot");
    return texture;
}

}  // namespace Engine
