#include "engine/render/sdl/SdlFrameSurface.h"

#include "engine/core/Log.h"

#include <SDL_image.h>

namespace Engine::Sdl {

SurfacePtr FrameSurface(const SoftwareFrame& frame) {
    // SDL only reads the pixels of a source surface.
    void* pixels = const_cast<uint32_t*>(frame.Pixels());
    SurfacePtr surface(Require(SDL_CreateRGBSurfaceWithFormatFrom(pixels, frame.Width(), frame.Height(), 32,
                                                                  frame.Width() * 4, SDL_PIXELFORMAT_ARGB8888),
                               "SDL_CreateRGBSurfaceWithFormatFrom"));
    // The frame is opaque: a copy, not SDL's default blend, puts it in a window.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    return surface;
}

bool SavePng(const SoftwareFrame& frame, const std::string& path) {
    if (IMG_SavePNG(FrameSurface(frame).get(), path.c_str()) == 0) return true;
    Log::Error("Cannot save screenshot {0}: {1}", path, SDL_GetError());
    return false;
}

}  // namespace Engine::Sdl
