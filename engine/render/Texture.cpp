/*
 * Holds RGBA pixels that are filled at construction or by a decoder on first use, and keeps a
 * process-wide total of their bytes. A deferred texture counts its full pixel size from the start,
 * so decoding later only takes off what the decoder held. CreateDeferred also puts the texture in
 * a queue, which DecodeWaiting works through from the front. The byte total is atomic, but the ids
 * and the queue are plain statics, so creating textures and calling DecodeWaiting belong on one
 * thread.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <stdexcept>

namespace Engine {
namespace {

// Clamps, then rounds to nearest by adding a half: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::atomic<uint64_t> liveBytes{0};

// Widened before multiplying: 40000 x 40000 x 4 is 6.4 billion, more than 32 bits hold.
uint64_t PixelBytes(int width, int height) { return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4; }

uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}

// Deferred textures in the order made, with the DecodeWaiting call count when each was made.
struct Waiting {
    std::weak_ptr<const Texture> texture;
    int64_t since = 0;
};
std::deque<Waiting> waiting;
int64_t waitingCalls = 0;
size_t waitingAfterPrune = 0;

}  // namespace

Texture::Texture(int width, int height, Color fill) : _width(width), _height(height), _id(NextId()) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    _pixels.resize(static_cast<size_t>(width) * height * 4);
    // Counted only once nothing above can throw, because a constructor that throws runs no
    // destructor to take the bytes off again.
    liveBytes += _pixels.size();
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], rgba, 4);
}

Texture::Texture(int width, int height, TextureDecoder decode, uint64_t heldBytes)
    : _width(width), _height(height), _id(NextId()), _decode(std::move(decode)), _heldBytes(heldBytes) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    liveBytes += PixelBytes(width, height) + heldBytes;
}

Texture::~Texture() { liveBytes -= PixelBytes(_width, _height) + _heldBytes; }

uint64_t Texture::LiveBytes() { return liveBytes; }

// Subtracts instead of adding, so a huge `bytes` cannot wrap the sum; the first test keeps the
// subtraction from wrapping.
bool Texture::Fits(uint64_t bytes) { return bytes <= kMaxTextureBytes && liveBytes <= kMaxTextureBytes - bytes; }

std::shared_ptr<Texture> Texture::CreateDeferred(int width, int height, TextureDecoder decode, uint64_t heldBytes) {
    auto texture = std::make_shared<Texture>(width, height, std::move(decode), heldBytes);
    PruneWaiting();
    // The queue holds a weak reference, so waiting keeps no texture alive.
    waiting.push_back({texture, waitingCalls});
    return texture;
}

// Without drawn frames nothing leaves the line in turn (a run without pixels), so the textures gone
// or decoded meanwhile are dropped whenever the line has doubled.
void Texture::PruneWaiting() {
    // The first sweep comes at 64 entries; if 50 survive it, the next comes at 2 * 50 + 64 = 164.
    if (waiting.size() < 2 * waitingAfterPrune + 64) return;
    std::erase_if(waiting, [](const Waiting& entry) {
        std::shared_ptr<const Texture> texture = entry.texture.lock();
        return !texture || !texture->_decode;
    });
    waitingAfterPrune = waiting.size();
}

bool Texture::DecodeWaiting(int64_t calls) {
    ++waitingCalls;
    for (; !waiting.empty(); waiting.pop_front()) {
        std::shared_ptr<const Texture> texture = waiting.front().texture.lock();
        if (!texture || !texture->_decode) continue;  // gone, or drawn already
        // Entries are queued in order of `since`, so if the front is too young, the rest are too.
        // With `calls` 3, a texture made at count 10 is due at count 13.
        if (waitingCalls - waiting.front().since < calls) return false;
        // Popped here because returning skips the loop's own pop_front.
        waiting.pop_front();
        texture->Decode();
        return true;
    }
    return false;
}

void Texture::Decode() const {
    // Moved out and reset before it runs: an empty _decode is what marks the pixels as ready, and
    // a moved-from function is not certain to be empty.
    TextureDecoder decode = std::move(_decode);
    _decode = nullptr;
    _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    // A decoder may fail after filling some rows, so those are cleared again.
    if (!decode(_pixels)) std::fill(_pixels.begin(), _pixels.end(), uint8_t{0});
    decode = nullptr;  // frees what it held
    liveBytes -= _heldBytes;
    _heldBytes = 0;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const uint8_t* p = &Pixels()[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    Write(x, y, 1, 1, rgba, 4);
}

void Texture::Write(int x, int y, int width, int height, const uint8_t* rgba, int pitch) {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, _width), bottom = std::min(y + height, _height);
    // A write wholly outside returns here, without decoding or raising the version.
    if (left >= right || top >= bottom) return;
    // Decoded first, or a later decode would overwrite the pixels written here.
    if (_decode) Decode();
    for (int row = top; row < bottom; ++row) {
        // Skips the clipped part of the source: with x = -2, left is 0 and each row starts 8 bytes
        // in.
        const uint8_t* source = rgba + static_cast<size_t>(row - y) * pitch + static_cast<size_t>(left - x) * 4;
        std::memcpy(&_pixels[(static_cast<size_t>(row) * _width + left) * 4], source,
                    static_cast<size_t>(right - left) * 4);
    }
    ++_version;
}

}  // namespace Engine
