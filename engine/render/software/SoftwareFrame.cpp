#include "engine/render/software/SoftwareFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

struct SoftwareFrame::Quad {
    PixelRect target;
    float u0, v0, u1, v1;  // at the target's left, top, right and bottom edges
    DrawVertex color;
};

SoftwareFrame::SoftwareFrame(int width, int height)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<size_t>(_width) * _height, 0xFF000000) {}

void SoftwareFrame::Draw(const DrawList& frame) {
    // The screen is opaque whatever the clear colour's alpha says.
    const Color& clear = frame.clearColor;
    using V = DrawVertex;
    _clearColour = 0xFF000000u | uint32_t{V::ToByte(clear.r)} << 16 | uint32_t{V::ToByte(clear.g)} << 8 | V::ToByte(clear.b);
    // Rows are cleared as they are first drawn on: most scenes cover most rows with opaque
    // backgrounds, and those rows then need no clear at all.
    _rowsDrawn.assign(static_cast<size_t>(_height), 0);
    bool coverageBuilt = false;
    for (const Engine::DrawCommand& command : frame.Commands()) {
        if (command.state.mask != MaskInteraction::None && !coverageBuilt) {
            BuildCoverage(frame);
            coverageBuilt = true;
        }
        RasterTarget target = TargetFor(command);
        if (!target.clip.Empty()) DrawCommand(frame, command, target);
    }
    for (int y = 0; y < _height; ++y)
        if (!_rowsDrawn[static_cast<size_t>(y)])
            std::fill_n(_pixels.begin() + static_cast<ptrdiff_t>(y) * _width, _width, _clearColour);
    _textures.EndFrame();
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

void SoftwareFrame::DrawCommand(const DrawList& frame, const Engine::DrawCommand& command,
                                const RasterTarget& target) {
    const DrawVertex* vertices = frame.Vertices().data() + command.firstVertex;
    const int* indices = frame.Indices().data() + command.firstIndex;
    const Texture* texture = command.state.texture;
    const PixelImage* image = texture ? &_textures.Get(*texture) : nullptr;
    for (uint32_t i = 0; i + 2 < command.indexCount; i += 3) {
        Quad quad;
        // Plain colour rectangles are fans too; only a texture needs the blit's one-to-one mapping.
        if (texture && i + 5 < command.indexCount && AsQuad(vertices, indices + i, quad)) {
            DrawQuad(quad, *texture, target);
            i += 3;
            continue;
        }
        if (!texture) {
            uint32_t triangles = FanLength(vertices, indices + i, (command.indexCount - i) / 3);
            if (triangles > 1) {
                DrawFan(vertices, indices + i, triangles, target);
                i += 3 * (triangles - 1);
                continue;
            }
        }
        FillTriangle(target, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], image);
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

void SoftwareFrame::DrawFan(const DrawVertex* vertices, const int* indices, uint32_t triangles,
                            const RasterTarget& target) {
    auto triangle = [&](uint32_t t) {
        FillTriangle(target, vertices[indices[3 * t]], vertices[indices[3 * t + 1]], vertices[indices[3 * t + 2]],
                     nullptr);
    };
    // Its triangles must all turn the same way: then the centre of a fan that comes back to its
    // first edge is inside the outline, that of an open one on it, and the outline is simple.
    bool clockwise = false, anticlockwise = false;
    const DrawVertex& c = vertices[indices[0]];
    for (uint32_t t = 0; t < triangles; ++t) {
        const DrawVertex &a = vertices[indices[3 * t + 1]], &b = vertices[indices[3 * t + 2]];
        float turn = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
        clockwise |= turn > 0, anticlockwise |= turn < 0;
    }
    if (clockwise && anticlockwise) {
        for (uint32_t t = 0; t < triangles; ++t) triangle(t);
        return;
    }
    // So its outline is simple: the rim when it comes back to its first edge, else the centre and the rim.
    _outline.clear();
    const bool closed = indices[3 * triangles - 1] == indices[1];
    if (!closed) _outline.push_back(&c);
    for (uint32_t t = 0; t < triangles; ++t) _outline.push_back(&vertices[indices[3 * t + 1]]);
    if (!closed) _outline.push_back(&vertices[indices[3 * triangles - 1]]);
    if (!FillPolygon(target, _outline))
        for (uint32_t t = 0; t < triangles; ++t) triangle(t);
}

void SoftwareFrame::DrawQuad(const Quad& quad, const Texture& texture, const RasterTarget& target) {
    const DrawVertex& c = quad.color;
    float uMin = std::min(quad.u0, quad.u1), uMax = std::max(quad.u0, quad.u1);
    float vMin = std::min(quad.v0, quad.v1), vMax = std::max(quad.v0, quad.v1);
    auto texels = [](float from, int size) {
        return static_cast<int>(std::lround(std::clamp(from, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    int x0 = texels(uMin, texture.Width()), x1 = texels(uMax, texture.Width());
    int y0 = texels(vMin, texture.Height()), y1 = texels(vMax, texture.Height());
    if (x1 <= x0 || y1 <= y0) return;
    Blit blit{{x0, y0, x1 - x0, y1 - y0}, quad.target, quad.u0 > quad.u1, quad.v0 > quad.v1, c.r, c.g, c.b, c.a};
    if (blit.source.width == quad.target.width && blit.source.height == quad.target.height) {
        BlitImage(target, _textures.Get(texture), blit);
        return;
    }
    const PixelImage& scaled = _textures.GetScaled(texture, blit.source, quad.target.width, quad.target.height);
    blit.source = {0, 0, quad.target.width, quad.target.height};
    BlitImage(target, scaled, blit);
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
