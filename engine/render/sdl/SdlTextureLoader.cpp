#include "engine/core/Log.h"
#include "engine/core/FileReads.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/sdl/SdlHandles.h"

#include <SDL_image.h>

#include <array>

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

// Decodes only what the stream's header allows.
std::shared_ptr<Texture> FromStream(Sdl::StreamPtr stream, const std::string& name) {
    if (!stream) return FromSurface(nullptr, name);
    std::array<std::byte, kImageHeaderBytes> header{};
    const size_t read = SDL_RWread(stream.get(), header.data(), 1, header.size());
    const std::string problem = CheckImageHeader(std::span(header.data(), read));
    if (!problem.empty() || SDL_RWseek(stream.get(), 0, RW_SEEK_SET) != 0) {
        Log::Error("Cannot load image {0}: {1}", name, problem.empty() ? std::string(SDL_GetError()) : problem);
        return nullptr;
    }
    return FromSurface(IMG_LoadPNG_RW(stream.get()), name);
}

}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::string& path) {
    FileReadRecorder::Note(path);
    return FromStream(Sdl::StreamPtr(SDL_RWFromFile(path.c_str(), "rb")), path);
}

std::shared_ptr<Texture> DecodeTexture(std::span<const std::byte> bytes, const std::string& name) {
    if (bytes.size() > size_t{INT32_MAX}) {
        Log::Error("Cannot load image {0}: the file is too large", name);
        return nullptr;
    }
    return FromStream(Sdl::StreamPtr(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))), name);
}

}  // namespace Engine
