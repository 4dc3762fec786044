#include "engine/core/Log.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/sdl/SdlHandles.h"

#include <SDL_image.h>

namespace Engine {
namespace {

std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) {
        Log::Error("Cannot load image {0}: {1}", name, IMG_GetError());
        return nullptr;
    }
    Sdl::SurfacePtr owned(loaded);
    Sdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        Log::Error("Cannot load image {0}: {1}", name, SDL_GetError());
        return nullptr;
    }
    auto texture = Texture::Create(rgba->w, rgba->h);
    texture->Write(0, 0, rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    texture->SetName(name);
    return texture;
}

}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::string& path) { return FromSurface(IMG_Load(path.c_str()), path); }

std::shared_ptr<Texture> DecodeTexture(std::span<const std::byte> bytes, const std::string& name) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return FromSurface(stream ? IMG_Load_RW(stream, 1) : nullptr, name);
}

}  // namespace Engine
