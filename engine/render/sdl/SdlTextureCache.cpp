/*
 * Keeps SDL copies of engine textures in two maps: whole ones by texture id, resampled ones by id,
 * region and target size. A request finds or makes the entry, refreshes it when the texture's
 * version differs from the stored one, and stamps it with the current frame number. EndFrame
 * advances that number and drops entries whose stamp has grown too old.
 */
#include "engine/render/sdl/SdlTextureCache.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <functional>

namespace Engine::Sdl {

// The frame is ARGB8888; textures in the same format take SDL's fastest blits.
TexturePtr TextureCache::Create(int width, int height) const {
    TexturePtr texture(
        Require(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height),
                "SDL_CreateTexture"));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* TextureCache::Get(const Texture& texture) {
    Entry& entry = entries_[texture.Id()];
    // If Create throws, the entry stays without a texture and the next call tries again. Later
    // versions are uploaded into this same SDL texture, so a texture must keep its size as long as
    // it keeps its id.
    if (!entry.texture) entry.texture = Create(texture.Width(), texture.Height());
    if (entry.version != texture.Version()) Upload(texture, entry);
    entry.lastUsed = frame_;
    return entry.texture.get();
}

size_t TextureCache::ScaledKeyHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<uint64_t>()(k.texture);
    // Multiplying between the fields makes their order count, so 10 x 20 and 20 x 10 mix
    // differently.
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

SDL_Texture* TextureCache::GetScaled(const Texture& texture, const SDL_Rect& region, int width, int height) {
    Entry& entry = scaled_[{texture.Id(), region.x, region.y, region.w, region.h, width, height}];
    if (!entry.texture || entry.version != texture.Version()) {
        entry.texture = Resample(texture, region, width, height);
        // Stored after Resample has succeeded, so a throw leaves the entry due for another try.
        entry.version = texture.Version();
    }
    entry.lastUsed = frame_;
    return entry.texture.get();
}

TexturePtr TextureCache::Resample(const Texture& texture, const SDL_Rect& region, int width, int height) {
    SurfacePtr source(Require(SDL_CreateRGBSurfaceWithFormat(0, region.w, region.h, 32, SDL_PIXELFORMAT_ARGB8888),
                              "SDL_CreateRGBSurfaceWithFormat"));
    SurfacePtr target(Require(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                              "SDL_CreateRGBSurfaceWithFormat"));
    auto row = [](SDL_Surface* s, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    };
    const uint8_t* pixels = texture.Pixels().data();
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x) {
            // Texels are read by direct offset from tightly packed rows, so the region must lie
            // inside the texture.
            const uint8_t* p = pixels + (static_cast<size_t>(region.y + y) * texture.Width() + region.x + x) * 4;
            uint32_t a = p[3];
            // Red 200 at alpha 128 is stored as 200 * 128 / 255 = 100. The loop after the stretch
            // turns it back into 100 * 255 / 128 = 199, because the blend mode set in Create works
            // on straight alpha.
            row(source.get(), y)[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    SDL_SoftStretchLinear(source.get(), nullptr, target.get(), nullptr);
    for (int y = 0; y < height; ++y)
        for (uint32_t* p = row(target.get(), y); p < row(target.get(), y) + width; ++p) {
            uint32_t a = *p >> 24;
            // A fully transparent pixel has no colour to recover, and its alpha would be a zero
            // divisor below.
            if (a == 0) continue;
            auto channel = [&](int shift) {
                // Rounding can leave a channel above its alpha; the cap keeps the quotient from
                // spilling into the neighbouring channel's bits.
                return std::min<uint32_t>(((*p >> shift) & 0xff) * 255 / a, 255) << shift;
            };
            *p = a << 24 | channel(16) | channel(8) | channel(0);
        }
    TexturePtr scaled = Create(width, height);
    SDL_UpdateTexture(scaled.get(), nullptr, target->pixels, target->pitch);
    return scaled;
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
    // With 120 idle frames, an entry last used at frame 10 survives at 130 (difference 120) and
    // goes at 131.
    std::erase_if(entries_, [&](const auto& item) { return frame_ - item.second.lastUsed > idleFrames; });
    std::erase_if(scaled_, [&](const auto& item) { return frame_ - item.second.lastUsed > idleFrames; });
}

}  // namespace Engine::Sdl
