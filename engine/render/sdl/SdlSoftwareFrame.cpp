/*
 * Replays a draw list's commands in order onto a surface in memory and lets the finished pixels be
 * copied out or saved. Draw drives the rest: plain commands go to the geometry drawer under their
 * clip, while masked ones first need the frame's coverage map and then a round of save, draw and
 * restore. SDL queues its drawing, so the renderer is flushed before the surface's memory is
 * touched directly. ReadPixels and SavePng rely on the flush near the end of Draw.
 */
#include "engine/render/sdl/SdlSoftwareFrame.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Engine::Sdl {
namespace {

// These hold DrawVertex to the memory layout of SDL_Vertex, so an array of one can be handed over
// as the other. Reordering or adding a field stops the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps
// channels outside 0 to 1 within a byte's range.
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Shrinks `rect` to the shared part: x 10, width 20 against x 0, width 15 leaves x 10, width 5.
// Without overlap the size stops at 0 instead of going negative, and the result is false.
bool Intersect(PixelRect& rect, const PixelRect& with) {
    int left = std::max(rect.x, with.x), top = std::max(rect.y, with.y);
    int right = std::min(rect.x + rect.width, with.x + with.width);
    int bottom = std::min(rect.y + rect.height, with.y + with.height);
    rect = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    return rect.width > 0 && rect.height > 0;
}

// Direct pixel access to a surface while the lock is held.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface) : surface_(surface) { SDL_LockSurface(surface_); }
    ~SurfaceLock() { SDL_UnlockSurface(surface_); }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    // The pitch counts bytes and may exceed width * 4, so the row offset is taken on a byte
    // pointer before the cast to pixels.
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                           static_cast<ptrdiff_t>(y) * surface_->pitch);
    }

private:
    SDL_Surface* surface_;
};

}  // namespace

// The members are built in declaration order and depend on it: the renderer draws into the
// surface, and the cache and the geometry drawer use the renderer. Destruction runs backwards, so
// the textures go before the renderer and the renderer before its surface.
SoftwareFrame::SoftwareFrame(int width, int height)
    : surface_(Require(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                       "SDL_CreateRGBSurfaceWithFormat")),
      renderer_(Require(SDL_CreateSoftwareRenderer(surface_.get()), "SDL_CreateSoftwareRenderer")),
      textures_(renderer_.get()),
      geometry_(renderer_.get(), textures_) {
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

void SoftwareFrame::Draw(const DrawList& frame) {
    SDL_Renderer* r = renderer_.get();
    SDL_RenderSetClipRect(r, nullptr);
    // The screen is opaque whatever the clear colour's alpha says.
    SDL_SetRenderDrawColor(r, ToByte(frame.clearColor.r), ToByte(frame.clearColor.g), ToByte(frame.clearColor.b), 255);
    SDL_RenderClear(r);
    bool coverageBuilt = false;
    for (const DrawCommand& command : frame.Commands()) {
        if (command.state.mask == MaskInteraction::None) {
            SetClip(command);
            DrawGeometry(frame, command);
            continue;
        }
        // Built at the first masked command, so a frame without one skips the work. It switches
        // render targets, so this command's clip is set after it.
        if (!coverageBuilt) BuildCoverage(frame);
        coverageBuilt = true;
        SetClip(command);
        DrawMasked(frame, command);
    }
    // Puts the queued drawing into the surface for its readers. It comes before EndFrame so that
    // no queued blit still needs a copy released there.
    SDL_RenderFlush(r);
    textures_.EndFrame();
}

void SoftwareFrame::SetClip(const DrawCommand& command) {
    if (!command.state.clip) {
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        return;
    }
    const PixelRect& c = *command.state.clip;
    SDL_Rect rect{c.x, c.y, c.width, c.height};
    SDL_RenderSetClipRect(renderer_.get(), &rect);
}

void SoftwareFrame::DrawGeometry(const DrawList& frame, const DrawCommand& command) { geometry_.Draw(frame, command); }

// Finds the pixels a command may touch: the box of its vertices widened to whole pixels, then cut
// to the frame and the clip. A span from 10.2 to 20.5 gives x 10 and width 21 - 10 + 1 = 12, with
// a spare column at the right. False means that nothing of it can show.
bool SoftwareFrame::Bounds(const DrawList& frame, const DrawCommand& command, PixelRect& out) const {
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (uint32_t i = 0; i < command.vertexCount; ++i) {
        const DrawVertex& v = frame.Vertices()[command.firstVertex + i];
        left = std::min(left, v.x), right = std::max(right, v.x);
        top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
    // Without vertices, left is still +infinity and right -infinity, so the method ends before
    // they are cast to int.
    if (!(left <= right)) return false;
    int x = static_cast<int>(std::floor(left)), y = static_cast<int>(std::floor(top));
    out = {x, y, static_cast<int>(std::ceil(right)) - x + 1, static_cast<int>(std::ceil(bottom)) - y + 1};
    if (!Intersect(out, {0, 0, Width(), Height()})) return false;
    return !command.state.clip || Intersect(out, *command.state.clip);
}

void SoftwareFrame::BuildCoverage(const DrawList& frame) {
    coverage_.assign(static_cast<size_t>(Width()) * Height(), 0);
    // With no masks the map stays at 0: commands visible inside masks vanish, and those visible
    // outside show whole.
    if (frame.MaskCommands().empty()) return;
    SDL_Renderer* r = renderer_.get();
    if (!maskTarget_)
        maskTarget_.reset(
            Require(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width(), Height()),
                    "SDL_CreateTexture"));
    std::vector<uint32_t> pixels;
    SDL_SetRenderTarget(r, maskTarget_.get());
    for (const DrawCommand& mask : frame.MaskCommands()) {
        PixelRect box;
        if (!Bounds(frame, mask, box)) continue;
        // The target is cleared between masks because the alpha cutoff belongs to the single mask.
        // The results add up in coverage_, where a pixel inside several masks is still just 1.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        DrawGeometry(frame, mask);
        pixels.resize(static_cast<size_t>(box.width) * box.height);
        // The mask's clip takes effect through this box, which Bounds has cut to it: pixels
        // outside are not read back.
        SDL_Rect area{box.x, box.y, box.width, box.height};
        SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), box.width * 4);
        // A cutoff of 0.5 becomes 127, so alpha 128 and up counts as covered. With a cutoff of 0,
        // alpha 1 is enough.
        auto cutoff = static_cast<uint32_t>(std::clamp(mask.alphaCutoff, 0.0f, 1.0f) * 255.0f);
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                if ((pixels[static_cast<size_t>(y) * box.width + x] >> 24) > cutoff)
                    coverage_[static_cast<size_t>(box.y + y) * Width() + box.x + x] = 1;
    }
    SDL_SetRenderTarget(r, nullptr);
}

void SoftwareFrame::DrawMasked(const DrawList& frame, const DrawCommand& command) {
    PixelRect box;
    if (!Bounds(frame, command, box)) return;
    // Earlier commands may still be queued. Without this flush the saved pixels would lack them,
    // and the restore below would wipe them out.
    SDL_RenderFlush(renderer_.get());
    saved_.resize(static_cast<size_t>(box.width) * box.height);
    {
        // The lock ends with this block because SDL must not blit to a locked surface, and the
        // command is drawn into this one next.
        SurfaceLock lock(surface_.get());
        for (int y = 0; y < box.height; ++y)
            std::memcpy(&saved_[static_cast<size_t>(y) * box.width], lock.Row(box.y + y) + box.x, box.width * 4u);
    }
    DrawGeometry(frame, command);
    SDL_RenderFlush(renderer_.get());
    // Pixels whose coverage equals this value keep the drawn result, blending included; the others
    // get their saved colour back. For VisibleInsideMask, those are the pixels with coverage 0.
    uint8_t visibleWhere = command.state.mask == MaskInteraction::VisibleInsideMask ? 1 : 0;
    SurfaceLock lock(surface_.get());
    for (int y = 0; y < box.height; ++y) {
        uint32_t* row = lock.Row(box.y + y) + box.x;
        const uint8_t* covered = &coverage_[static_cast<size_t>(box.y + y) * Width() + box.x];
        const uint32_t* before = &saved_[static_cast<size_t>(y) * box.width];
        for (int x = 0; x < box.width; ++x)
            if (covered[x] != visibleWhere) row[x] = before[x];
    }
}

std::shared_ptr<Texture> SoftwareFrame::ReadPixels() const {
    auto texture = Texture::Create(Width(), Height());
    std::vector<uint8_t> rgba(static_cast<size_t>(Width()) * Height() * 4);
    SDL_ConvertPixels(Width(), Height(), SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, rgba.data(), Width() * 4);
    texture->Write(0, 0, Width(), Height(), rgba.data(), Width() * 4);
    texture->SetName("screenshot");
    return texture;
}

bool SoftwareFrame::SavePng(const std::string& path) const {
    if (IMG_SavePNG(surface_.get(), path.c_str()) == 0) return true;
    Log::Error("Cannot save screenshot {0}: {1}", path, SDL_GetError());
    return false;
}

}  // namespace Engine::Sdl
