#pragma once
// Pixels in memory, backend-free: RGBA with 8 bits a channel, straight (not premultiplied) alpha,
// rows from top to bottom. A backend uploads a texture the first time it draws it and again after
// every change, which it notices through Version().
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, origin top left

    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    // The part inside `other`; empty when they do not meet.
    constexpr PixelRect Intersection(const PixelRect& other) const {
        int left = x > other.x ? x : other.x, top = y > other.y ? y : other.y;
        int right = x + width < other.x + other.width ? x + width : other.x + other.width;
        int bottom = y + height < other.y + other.height ? y + height : other.y + other.height;
        return {left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0};
    }
};

// The memory that every live texture together may take: 16 of the largest images.
inline constexpr uint64_t kMaxTextureBytes = uint64_t{1} << 30;

// Fills a texture's RGBA rows (width * height * 4 bytes, cleared beforehand); false when it could
// not, after logging why.
using TextureDecoder = std::function<bool(std::span<uint8_t> rgba)>;

class Texture {
public:
    Texture(int width, int height, Color fill = Color::Clear());
    // Pixels that `decode` gives the first time anything reads or writes them: an image that is
    // never drawn costs no decoding, and a scene's first frame pays only for what it shows. A
    // failed decode leaves the texture clear.
    // `heldBytes` are what `decode` keeps alive until it runs (the file's bytes).
    Texture(int width, int height, TextureDecoder decode, uint64_t heldBytes = 0);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear()) {
        return std::make_shared<Texture>(width, height, fill);
    }
    // Waits in line for DecodeWaiting as well.
    static std::shared_ptr<Texture> CreateDeferred(int width, int height, TextureDecoder decode, uint64_t heldBytes = 0);
    // The memory that live textures take or will take once decoded: their pixels and what their
    // decoders hold. Image loads keep it within kMaxTextureBytes, so content of many large images
    // cannot exhaust memory.
    static uint64_t LiveBytes();
    // Whether `bytes` more stay within kMaxTextureBytes.
    static bool Fits(uint64_t bytes);
    // Decodes the oldest texture still undecoded after `calls` calls of this (one a drawn frame):
    // images that a scene keeps for later, in hidden views and dialogs, are then ready before they
    // are first shown, one a frame, and none of them slows the frames right after a load. False
    // when none was due.
    static bool DecodeWaiting(int64_t calls);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Unique for the process, so a backend can key its uploads by it.
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }
    // Width() * Height() * 4 bytes, r g b a.
    std::span<const uint8_t> Pixels() const {
        if (_decode) Decode();
        return _pixels;
    }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Copies rows of RGBA pixels (`pitch` bytes apart) into the rectangle at (x, y), clipped.
    void Write(int x, int y, int width, int height, const uint8_t* rgba, int pitch);

    // A name for log lines (the file it came from, or what made it).
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    void Decode() const;
    static void PruneWaiting();

    int _width;
    int _height;
    uint64_t _id;
    uint64_t _version = 1;
    // Filled by the decoder on first use; the pixels are what a reader sees, so both are mutable.
    mutable std::vector<uint8_t> _pixels;
    mutable TextureDecoder _decode;
    mutable uint64_t _heldBytes = 0;  // counted in LiveBytes until the decoder has run
    std::string _name;
};

}  // namespace Engine
