#include "engine/render/sdl/SdlTextureCache.h"

#include "engine/render/Texture.h"

namespace Engine::Sdl {

SDL_Texture* TextureCache::Get(const Texture& texture) {
    Entry& entry = entries_[texture.Id()];
    if (!entry.texture) {
        // The frame is ARGB8888; textures in the same format take SDL's fastest blits.
        entry.texture.reset(Require(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                      texture.Width(), texture.Height()),
                                    "SDL_CreateTexture"));
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    }
    if (entry.version != texture.Version()) Upload(texture, entry);
    entry.lastUsed = frame_;
    return entry.texture.get();
}

void TextureCache::Upload(const Texture& texture, Entry& entry) {
    int pitch = texture.Width() * 4;
    converted_.resize(static_cast<size_t>(pitch) * texture.Height());
    SDL_ConvertPixels(texture.Width(), texture.Height(), SDL_PIXELFORMAT_RGBA32, texture.Pixels().data(), pitch,
                      SDL_PIXELFORMAT_ARGB8888, converted_.data(), pitch);
    SDL_UpdateTexture(entry.texture.get(), nullptr, converted_.data(), pitch);
    entry.version = texture.Version();
}

void TextureCache::EndFrame(int idleFrames) {
    ++frame_;
    std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUsed > idleFrames; });
}

}  // namespace Engine::Sdl
