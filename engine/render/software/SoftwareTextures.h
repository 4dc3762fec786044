#pragma once
// The software renderer's copies of engine textures: premultiplied ARGB, made on first use, made
// again when the texture's version changes, and released after they have gone unused for a while
// (an engine texture that was deleted is never asked for again).
#include "engine/render/Texture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {

// Rows of 0xAARRGGBB pixels with the colour multiplied by the alpha, `width` apart.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool white = false;  // every pixel's colour equals its alpha: white, as glyphs are
};

class SoftwareTextures {
public:
    const PixelImage& Get(const Texture& texture);
    // The region of the texture resampled (bilinear, on premultiplied alpha so transparent texels
    // leave no dark fringe) to width x height, for drawing one texel to one pixel.
    const PixelImage& GetScaled(const Texture& texture, const PixelRect& region, int width, int height);
    // Releases the copies unused for `idleFrames` calls, and the scaled ones unused since the last
    // call: a sprite whose size is tweened asks for a new size every frame.
    void EndFrame(int idleFrames = 120);
    // How many copies are held, originals and scaled.
    size_t Copies() const { return _entries.size() + _scaled.size(); }

private:
    struct Entry {
        PixelImage image;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct ScaledKey {
        uint64_t texture;
        PixelRect region;
        int width, height;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };

    std::unordered_map<uint64_t, Entry> _entries;
    std::unordered_map<ScaledKey, Entry, ScaledKeyHash> _scaled;
    int64_t _frame = 0;
};

}  // namespace Engine
