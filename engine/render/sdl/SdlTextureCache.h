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
    // Releases the copies unused for `idleFrames` calls.
    void EndFrame(int idleFrames = 120);
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    void Upload(const Texture& texture, Entry& entry);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<uint8_t> converted_;
    int64_t frame_ = 0;
};

}  // namespace Engine::Sdl
