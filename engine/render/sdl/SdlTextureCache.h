#pragma once
// The SDL copies of engine textures for one SDL renderer: uploaded on first use, updated when the
// texture's version changes, released after they have gone unused for a while (an engine texture
// that was deleted is never asked for again).
#include "engine/render/sdl/SdlHandles.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {
class Texture;
}

namespace Engine::Sdl {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Texture* Get(const Texture& texture);
    // The region of the texture resampled (bilinear, on premultiplied alpha so transparent texels
    // leave no dark fringe) to width x height, for blitting one to one.
    SDL_Texture* GetScaled(const Texture& texture, const SDL_Rect& region, int width, int height);
    // Releases the copies unused for `idleFrames` calls.
    void EndFrame(int idleFrames = 120);

private:
    struct Entry {
        TexturePtr texture;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct ScaledKey {
        uint64_t texture;
        int x, y, w, h, width, height;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    void Upload(const Texture& texture, Entry& entry);
    TexturePtr Resample(const Texture& texture, const SDL_Rect& region, int width, int height);
    TexturePtr Create(int width, int height) const;

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<ScaledKey, Entry, ScaledKeyHash> scaled_;
    std::vector<uint8_t> converted_;
    int64_t frame_ = 0;
};

}  // namespace Engine::Sdl
