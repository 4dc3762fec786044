/*
 * Turns PNG images into engine textures, from a file or from bytes already in memory. Both ways
 * check the size of the input, then the header, then the memory the pixels would take, so that an
 * image too large is refused before it is decoded. LoadTexture puts off the decoding and keeps the
 * file's bytes until then, while DecodeTexture decodes at once. Failures are logged with the
 * image's name and come back as null, or as false from the deferred decoder.
 */
#include "engine/core/Log.h"
#include "engine/core/FileReads.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/sdl/SdlHandles.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace Engine {
namespace {

// The decoded image as RGBA rows, or null after logging why.
Sdl::SurfacePtr DecodeSurface(SDL_RWops* stream, const std::string& name) {
    // This call does not close the stream, which stays with the caller.
    Sdl::SurfacePtr loaded(IMG_LoadPNG_RW(stream));
    if (!loaded) {
        Log::Error("Cannot load image {0}: {1}", name, IMG_GetError());
        return nullptr;
    }
    // PNG files may decode to other layouts, such as palettes; the copying code relies on four
    // bytes per pixel in R, G, B, A order.
    Sdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) Log::Error("Cannot load image {0}: {1}", name, SDL_GetError());
    return rgba;
}

// The size the stream's header declares, with the stream back at its start; none after logging
// what is wrong with it.
std::optional<ImageSize> ReadHeader(SDL_RWops* stream, const std::string& name) {
    // SDL gives no stream for an empty buffer, so an empty file is reported here.
    if (!stream) {
        Log::Error("Cannot load image {0}: {1}", name, SDL_GetError());
        return std::nullopt;
    }
    std::array<std::byte, kImageHeaderBytes> header{};
    // With an item size of 1 the result counts bytes. A file shorter than the header yields fewer,
    // and the check is given just those.
    const size_t read = SDL_RWread(stream, header.data(), 1, header.size());
    const std::string problem = CheckImageHeader(std::span(header.data(), read));
    // The rewind matters to DecodeTexture, which decodes from this same stream. It is tried after
    // the header has passed, so an empty `problem` below means that the seek failed.
    if (!problem.empty() || SDL_RWseek(stream, 0, RW_SEEK_SET) != 0) {
        Log::Error("Cannot load image {0}: {1}", name, problem.empty() ? std::string(SDL_GetError()) : problem);
        return std::nullopt;
    }
    return ImageSizeOf(header);
}

// Copies the decoded rows into `rgba`, which has room for exactly `size`.
bool CopyRows(const SDL_Surface& surface, ImageSize size, std::span<uint8_t> rgba, const std::string& name) {
    // The buffer was sized from the header, so a larger image would be written past its end and a
    // smaller one read past its own.
    if (surface.w != size.width || surface.h != size.height) {
        Log::Error("Cannot load image {0}: its pixels are not the size its header declares", name);
        return false;
    }
    // Rows are copied one by one because the surface's pitch may include padding, while `rgba` is
    // tightly packed.
    const size_t row = static_cast<size_t>(size.width) * 4;
    for (int y = 0; y < size.height; ++y)
        std::memcpy(rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch, row);
    return true;
}

// The whole file, or none after logging why.
std::shared_ptr<const std::vector<char>> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::Error("Cannot load image {0}: the file cannot be read", path);
        return nullptr;
    }
    // The file was opened at its end, so the position is its size, and the limit is checked before
    // memory is taken for the contents.
    const std::streamoff size = file.tellg();
    if (size > static_cast<std::streamoff>(kMaxImageFileBytes)) {
        Log::Error("Cannot load image {0}: the file is larger than the limit of {1} MB", path,
                   kMaxImageFileBytes >> 20);
        return nullptr;
    }
    // A failed tellg gives -1, which becomes an empty buffer here; the stream is then in a failed
    // state and the seek below reports it.
    auto bytes = std::make_shared<std::vector<char>>(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
    if (!file.seekg(0) || !file.read(bytes->data(), static_cast<std::streamsize>(bytes->size()))) {
        Log::Error("Cannot load image {0}: the file cannot be read", path);
        return nullptr;
    }
    return bytes;
}

// Whether an image of `size` whose file holds `fileBytes` until it is decoded fits beside the live
// textures; logs why not.
bool FitsInMemory(ImageSize size, uint64_t fileBytes, const std::string& name) {
    // Widened to 64 bits before multiplying: 40000 x 40000 x 4 is 6,400,000,000, more than 32 bits
    // hold.
    const uint64_t pixels = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) * 4;
    if (Texture::Fits(pixels + fileBytes)) return true;
    Log::Error("Cannot load image {0}: with the images already loaded it would take more than {1} MB", name,
               kMaxTextureBytes >> 20);
    return false;
}

}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::string& path) {
    // Noted before the read, so a path that cannot be loaded is recorded too.
    FileReadRecorder::Note(path);
    // The file is read now, so what is drawn later is what was there at load.
    std::shared_ptr<const std::vector<char>> bytes = ReadFile(path);
    if (!bytes) return nullptr;
    // The stream reads the shared bytes in place without copying them. Capturing the pointer keeps
    // them alive as long as the lambda or a copy of it exists, and a call starts a fresh stream at
    // the first byte.
    auto stream = [bytes] { return Sdl::StreamPtr(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))); };
    std::optional<ImageSize> size = ReadHeader(stream().get(), path);
    if (!size || !FitsInMemory(*size, bytes->size(), path)) return nullptr;
    // Runs after this function has returned, so it captures by value: its copy of `stream` owns a
    // share of the bytes, and `size` is what the buffer is expected to match.
    auto decode = [stream, path, size = *size](std::span<uint8_t> rgba) {
        Sdl::StreamPtr from = stream();
        Sdl::SurfacePtr surface = DecodeSurface(from.get(), path);
        return surface && CopyRows(*surface, size, rgba, path);
    };
    // Moving `decode` leaves the local `bytes` untouched, so its size can still be read in the
    // same call.
    auto texture = Texture::CreateDeferred(size->width, size->height, std::move(decode), bytes->size());
    texture->SetName(path);
    return texture;
}

std::shared_ptr<Texture> DecodeTexture(std::span<const std::byte> bytes, const std::string& name) {
    if (bytes.size() > kMaxImageFileBytes) {
        Log::Error("Cannot load image {0}: the file is larger than the limit of {1} MB", name, kMaxImageFileBytes >> 20);
        return nullptr;
    }
    Sdl::StreamPtr stream(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    std::optional<ImageSize> size = ReadHeader(stream.get(), name);
    // No file bytes are added here: the caller holds the input, and nothing of it is kept after
    // the call.
    if (!size || !FitsInMemory(*size, 0, name)) return nullptr;
    Sdl::SurfacePtr surface = DecodeSurface(stream.get(), name);
    if (!surface) return nullptr;
    auto texture = Texture::Create(surface->w, surface->h);
    // The surface's own pitch is passed along, so padded rows are read correctly.
    texture->Write(0, 0, surface->w, surface->h, static_cast<const uint8_t*>(surface->pixels), surface->pitch);
    texture->SetName(name);
    return texture;
}

}  // namespace Engine
