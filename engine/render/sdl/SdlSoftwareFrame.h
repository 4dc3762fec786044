#pragma once
// A frame drawn by SDL's software renderer on a surface in memory: the one drawing path of both the
// window and the headless backend, so both give the same pixels. Sprite masks are per pixel: the
// masks' coverage is drawn once a frame into a target texture and thresholded, and a masked command
// is drawn normally and then undone, pixel by pixel, where the coverage says it must not show.
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlGeometry.h"
#include "engine/render/sdl/SdlHandles.h"
#include "engine/render/sdl/SdlTextureCache.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Sdl {

class SoftwareFrame {
public:
    SoftwareFrame(int width, int height);

    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    SDL_Surface* Surface() const { return surface_.get(); }

    void Draw(const DrawList& frame);
    std::shared_ptr<Texture> ReadPixels() const;
    bool SavePng(const std::string& path) const;

private:
    void DrawGeometry(const DrawList& frame, const DrawCommand& command);
    void DrawMasked(const DrawList& frame, const DrawCommand& command);
    void BuildCoverage(const DrawList& frame);
    bool Bounds(const DrawList& frame, const DrawCommand& command, PixelRect& out) const;
    void SetClip(const DrawCommand& command);

    SurfacePtr surface_;
    RendererPtr renderer_;
    TextureCache textures_;
    GeometryDrawer geometry_;
    TexturePtr maskTarget_;          // created with the first mask
    std::vector<uint8_t> coverage_;  // 1 inside a mask, per pixel
    std::vector<uint32_t> saved_;    // the pixels under a masked command before it was drawn
};

}  // namespace Engine::Sdl
