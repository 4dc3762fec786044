/*
 * Draws one command of a draw list through an SDL renderer, using fills and blits for upright
 * one-colour rectangles and SDL_RenderGeometry for everything else. Draw rounds the vertices into
 * snapped_ and walks the indices: AsQuad and MapsUpright decide whether the next two triangles
 * form such a rectangle, Blit draws it, and other triangles gather in pending_ until
 * FlushTriangles sends them. snapped_ and pending_ hold the current command only.
 */
#include "engine/render/sdl/SdlGeometry.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Sdl {

struct GeometryDrawer::Quad {
    SDL_Rect target;
    float u0, v0, u1, v1;  // at the target's left, top, right and bottom edges
    DrawVertex color;
};

void GeometryDrawer::Draw(const DrawList& frame, const DrawCommand& command) {
    // Whole pixels: SDL truncates a blit's size, and rasterizes triangles on whole pixels anyway.
    const DrawVertex* first = frame.Vertices().data() + command.firstVertex;
    // Copies just this command's vertices, because its indices count from firstVertex and so index
    // snapped_ directly.
    snapped_.assign(first, first + command.vertexCount);
    for (DrawVertex& v : snapped_) {
        v.x = std::round(v.x);
        v.y = std::round(v.y);
    }
    const Texture* texture = command.state.texture;
    SDL_Texture* sdlTexture = texture ? textures_.Get(*texture) : nullptr;
    const int* indices = frame.Indices().data() + command.firstIndex;
    pending_.clear();
    for (uint32_t i = 0; i + 2 < command.indexCount; i += 3) {
        Quad quad;
        if (i + 5 < command.indexCount && AsQuad(indices + i, quad)) {
            // The triangles gathered so far come earlier in the command, so they must be drawn
            // before the rectangle to stay beneath it.
            FlushTriangles(sdlTexture);
            Blit(quad, texture);
            // Together with the loop's own step this passes all six indices.
            i += 3;
            continue;
        }
        pending_.insert(pending_.end(), indices + i, indices + i + 3);
    }
    FlushTriangles(sdlTexture);
}

namespace {

// The four distinct vertices of two triangles that share an edge.
bool FourCorners(const int* indices, int (&corners)[4]) {
    int count = 0;
    for (int k = 0; k < 6; ++k)
        if (std::find(corners, corners + count, indices[k]) == corners + count) {
            // A fifth distinct index means the triangles do not share two vertices. Indices 0 1 2
            // 0 2 3 give corners 0 1 2 3, while the same triangle twice gives only three and fails
            // below.
            if (count == 4) return false;
            corners[count++] = indices[k];
        }
    return count == 4;
}

}  // namespace

bool GeometryDrawer::AsQuad(const int* indices, Quad& quad) const {
    int corners[4];
    if (!FourCorners(indices, corners)) return false;
    const DrawVertex& a = snapped_[corners[0]];
    float left = a.x, right = a.x, top = a.y, bottom = a.y;
    for (int c : corners) {
        const DrawVertex& v = snapped_[c];
        // Compares r, g, b and a in one go, which relies on them being four adjacent bytes.
        if (std::memcmp(&v.r, &a.r, 4) != 0) return false;  // one colour
        left = std::min(left, v.x), right = std::max(right, v.x), top = std::min(top, v.y),
        bottom = std::max(bottom, v.y);
    }
    // Rejects rectangles that rounding has made empty; written as a negation so that NaN bounds
    // fail as well.
    if (!(left < right && top < bottom)) return false;
    // The bounds are whole numbers after the rounding in Draw, so the casts drop no fraction.
    quad.target = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
    quad.color = a;
    return MapsUpright(corners, quad);
}

bool GeometryDrawer::MapsUpright(const int (&corners)[4], Quad& quad) const {
    // Every corner of the rectangle once, with u following x alone and v following y alone.
    float right = static_cast<float>(quad.target.x + quad.target.w);
    float bottom = static_cast<float>(quad.target.y + quad.target.h);
    bool seen[4] = {};
    float u[2] = {}, v[2] = {};
    for (int c : corners) {
        const DrawVertex& p = snapped_[c];
        if ((p.x != quad.target.x && p.x != right) || (p.y != quad.target.y && p.y != bottom)) return false;
        int column = p.x == right, line = p.y == bottom;
        // The slots are 0 top left, 1 bottom left, 2 top right and 3 bottom right. Four corners
        // without a repeat therefore fill all of them.
        if (seen[column * 2 + line]) return false;
        seen[column * 2 + line] = true;
        u[column] = p.u, v[line] = p.v;
    }
    // The first pass kept only the last u of each column and v of each line, so a second one
    // checks that both corners agree. A picture turned by 90 degrees has u changing along y and
    // fails here.
    for (int c : corners) {
        const DrawVertex& p = snapped_[c];
        if (p.u != u[p.x == right] || p.v != v[p.y == bottom]) return false;
    }
    quad.u0 = u[0], quad.u1 = u[1], quad.v0 = v[0], quad.v1 = v[1];
    return true;
}

void GeometryDrawer::Blit(const Quad& quad, const Texture* texture) {
    const DrawVertex& c = quad.color;
    if (!texture) {
        // An opaque fill replaces what is below, which SDL does without blending each pixel.
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &quad.target);
        // Puts blending back, so that the opaque case does not leak into later draws.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    // Mirroring shows as u or v running backwards. The source rectangle needs a positive size, so
    // the direction goes into the flip and the range is sorted.
    int flip = (quad.u0 > quad.u1 ? SDL_FLIP_HORIZONTAL : 0) | (quad.v0 > quad.v1 ? SDL_FLIP_VERTICAL : 0);
    float uMin = std::min(quad.u0, quad.u1), uMax = std::max(quad.u0, quad.u1);
    float vMin = std::min(quad.v0, quad.v1), vMax = std::max(quad.v0, quad.v1);
    SDL_Rect source{static_cast<int>(std::lround(uMin * texture->Width())),
                    static_cast<int>(std::lround(vMin * texture->Height())),
                    static_cast<int>(std::lround((uMax - uMin) * texture->Width())),
                    static_cast<int>(std::lround((vMax - vMin) * texture->Height()))};
    // Start and size are rounded apart and may overshoot: on a texture 5 wide, u from 0.5 to 1
    // gives x = 3 and w = 3, cut here to 2.
    source.w = std::min(source.w, texture->Width() - source.x);
    source.h = std::min(source.h, texture->Height() - source.y);
    if (source.w <= 0 || source.h <= 0) return;
    SDL_Texture* sdlTexture;
    if (source.w == quad.target.w && source.h == quad.target.h) {
        sdlTexture = textures_.Get(*texture);
    } else {
        // The scaled copy already has the target's size, so the source becomes the whole copy and
        // the blit itself does not scale.
        sdlTexture = textures_.GetScaled(*texture, source, quad.target.w, quad.target.h);
        source = {0, 0, quad.target.w, quad.target.h};
    }
    // SDL keeps these on the texture, so they are set for every quad; otherwise an earlier quad's
    // tint would remain.
    SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sdlTexture, c.a);
    // SDL's software renderer takes a slow path for any RenderCopyEx, so only mirrored quads use it.
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(renderer_, sdlTexture, &source, &quad.target);
    else
        SDL_RenderCopyEx(renderer_, sdlTexture, &source, &quad.target, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void GeometryDrawer::FlushTriangles(SDL_Texture* texture) {
    if (pending_.empty()) return;
    // The cast holds only while DrawVertex has SDL_Vertex's layout: position, colour, then texture
    // coordinates. All the command's vertices are passed, and pending_ picks those to draw.
    SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(snapped_.data()),
                       static_cast<int>(snapped_.size()), pending_.data(), static_cast<int>(pending_.size()));
    pending_.clear();
}

}  // namespace Engine::Sdl
