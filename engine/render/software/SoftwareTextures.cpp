/*
 * Turns engine textures into premultiplied pixels and keeps the results in two maps, one of whole
 * images and one of resampled regions. Both lookups rebuild an entry when its stored version
 * differs from the texture's, and a resampled copy is built from the whole image. Each lookup
 * stamps its entry with the frame counter, which EndFrame advances before it drops the entries
 * left unused. A returned reference lasts until EndFrame erases its entry, since adding to an
 * unordered_map moves no element.
 */
#include "engine/render/software/SoftwareTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine {
namespace {

// Adding 127 before dividing rounds to nearest: 128 at alpha 127 gives 64, not 63. A channel of
// 255 comes out equal to the alpha, which White relies on.
uint32_t Premultiplied(const uint8_t* rgba) {
    uint32_t a = rgba[3];
    auto channel = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
}

// The multiplication copies the alpha into all four bytes, so 0x80808080 passes and 0x80804080
// does not. Fully transparent pixels pass too, as does an empty image.
bool White(const std::vector<uint32_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == (p >> 24) * 0x01010101u; });
}

PixelImage Convert(const Texture& texture) {
    PixelImage image{texture.Width(), texture.Height(), {}};
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    const uint8_t* rgba = texture.Pixels().data();
    for (uint32_t& p : image.pixels) {
        p = Premultiplied(rgba);
        rgba += 4;
    }
    image.white = White(image.pixels);
    return image;
}

// Interpolates each of the four channels of two premultiplied pixels; `t` is 0..256.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t t) {
    // Two channels are mixed in one multiplication, 16 bits apart. The weights add up to 256, so a
    // channel reaches at most 255 * 256 = 65280 and never carries into its neighbour.
    uint32_t rb = ((a & 0x00FF00FF) * (256 - t) + (b & 0x00FF00FF) * t) >> 8 & 0x00FF00FF;
    uint32_t ga = ((a >> 8 & 0x00FF00FF) * (256 - t) + (b >> 8 & 0x00FF00FF) * t) & 0xFF00FF00;
    return rb | ga;
}

// Where each target pixel's centre falls in the source: the lower texel and the weight of the next.
struct Tap {
    int first, second;
    uint32_t weight;  // 0..256
};

// From 2 texels to 4 pixels the centres fall at -0.25, 0.25, 0.75 and 1.25; clamped, they give
// weights 0, 64, 192 and 0, the last on texel 1 alone. `sourceSize` must be at least 1, or the
// clamp's bounds cross.
std::vector<Tap> Taps(int sourceSize, int targetSize) {
    std::vector<Tap> taps(static_cast<size_t>(targetSize));
    float scale = static_cast<float>(sourceSize) / static_cast<float>(targetSize);
    for (int i = 0; i < targetSize; ++i) {
        float at = std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(sourceSize - 1));
        int first = static_cast<int>(at);
        taps[static_cast<size_t>(i)] = {first, std::min(first + 1, sourceSize - 1),
                                        static_cast<uint32_t>((at - static_cast<float>(first)) * 256.0f + 0.5f)};
    }
    return taps;
}

// Source rows mixed across to the target's width. A magnified image reads each source row for many
// target rows, so each is mixed once; target rows read source rows in order, so two are enough.
class RowsAcross {
public:
    RowsAcross(const PixelImage& source, const PixelRect& region, int width)
        : _source(source), _region(region), _columns(Taps(region.width, width)) {
        for (Row& row : _rows) row.pixels.resize(static_cast<size_t>(width));
    }

    // The pointer holds only until its row is reused, so callers must ask for rows in rising order
    // and use no more than two at a time.
    const uint32_t* Get(int y) {
        for (const Row& row : _rows)
            if (row.y == y) return row.pixels.data();
        Row& row = _rows[0].y < _rows[1].y ? _rows[0] : _rows[1];  // the earlier one is read no more
        // Taps count from the region's corner and are clamped to its size, so texels beside the
        // region never bleed in.
        const uint32_t* in = &_source.pixels[static_cast<size_t>(_region.y + y) * _source.width + _region.x];
        for (size_t x = 0; x < row.pixels.size(); ++x) {
            const Tap& c = _columns[x];
            row.pixels[x] = Mix(in[c.first], in[c.second], c.weight);
        }
        row.y = y;
        return row.pixels.data();
    }

private:
    struct Row {
        int y = -1;
        std::vector<uint32_t> pixels;
    };
    const PixelImage& _source;
    PixelRect _region;
    std::vector<Tap> _columns;
    Row _rows[2];
};

PixelImage Resample(const PixelImage& source, const PixelRect& region, int width, int height) {
    PixelImage image{width, height, {}};
    image.pixels.resize(static_cast<size_t>(width) * height);
    const std::vector<Tap> rows = Taps(region.height, height);
    RowsAcross across(source, region, width);
    for (int y = 0; y < height; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        // Asking for the upper row first matters: it is then the later of the two held rows, or
        // the lower one is already there, so the next call cannot overwrite it.
        const uint32_t* top = across.Get(row.first);
        const uint32_t* bottom = across.Get(row.second);
        uint32_t* out = &image.pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) out[x] = Mix(top[x], bottom[x], row.weight);
    }
    image.white = source.white;  // mixing white pixels keeps them white
    return image;
}

}  // namespace

const PixelImage& SoftwareTextures::Get(const Texture& texture) {
    Entry& entry = _entries[texture.Id()];
    if (entry.version != texture.Version()) {
        entry.image = Convert(texture);
        entry.version = texture.Version();
    }
    entry.lastUsed = _frame;
    return entry.image;
}

// Covers the same fields that equality compares; a collision costs only a further comparison.
size_t SoftwareTextures::ScaledKeyHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<uint64_t>()(k.texture);
    for (int v : {k.region.x, k.region.y, k.region.width, k.region.height, k.width, k.height})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

const PixelImage& SoftwareTextures::GetScaled(const Texture& texture, const PixelRect& region, int width,
                                              int height) {
    Entry& entry = _scaled[{texture.Id(), region, width, height}];
    if (entry.version != texture.Version()) {
        // The original is looked up only on a rebuild, so it can idle out of _entries while its
        // scaled copy is still drawn every frame.
        entry.image = Resample(Get(texture), region, width, height);
        entry.version = texture.Version();
    }
    entry.lastUsed = _frame;
    return entry.image;
}

void SoftwareTextures::EndFrame(int idleFrames) {
    ++_frame;
    // With 120 idle frames, a copy last used at frame 10 stays while the counter is at 130 and
    // goes at 131. A scaled copy used at frame 5 survives the step to 6 and goes at 7.
    std::erase_if(_entries, [&](const auto& item) { return _frame - item.second.lastUsed > idleFrames; });
    std::erase_if(_scaled, [&](const auto& item) { return _frame - item.second.lastUsed > 1; });
}

}  // namespace Engine
