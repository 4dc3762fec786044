/*
 * Reads a PNG's declared size from its first bytes and holds it against the limits, without
 * looking at pixel data. CheckImageHeader has to accept a header before ImageSizeOf is called,
 * because the latter checks neither length nor content.
 */
#include "engine/render/ImageHeader.h"

#include <array>
#include <cstring>

namespace Engine {
namespace {

uint32_t BigEndian32(std::span<const std::byte> bytes, size_t at) {
    uint32_t value = 0;
    // Each step moves the value up a byte and adds the next one: 00 00 01 02 gives 258.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | std::to_integer<uint32_t>(bytes[at + i]);
    return value;
}

}  // namespace

std::string CheckImageHeader(std::span<const std::byte> header) {
    static constexpr std::array<unsigned char, 16> kStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (header.size() < kImageHeaderBytes || std::memcmp(header.data(), kStart.data(), kStart.size()) != 0)
        return "not a PNG image";
    const uint32_t width = BigEndian32(header, 16), height = BigEndian32(header, 20);
    if (width == 0 || height == 0) return "the image is empty";
    // Both limits matter: 8192x2048 is exactly the pixel limit and passes, while 8192x4096 keeps
    // to the side limit but has too many pixels.
    if (width > kMaxImageSide || height > kMaxImageSide || uint64_t{width} * height > kMaxImagePixels)
        return std::to_string(width) + "x" + std::to_string(height) + " pixels is larger than the limit of " +
               std::to_string(kMaxImageSide) + " a side and " + std::to_string(kMaxImagePixels) + " in all";
    return {};
}

ImageSize ImageSizeOf(std::span<const std::byte> header) {
    return {static_cast<int>(BigEndian32(header, 16)), static_cast<int>(BigEndian32(header, 20))};
}

}  // namespace Engine
