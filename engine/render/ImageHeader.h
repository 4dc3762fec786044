#pragma once
// Images are checked from their header before they are decoded: a few kilobytes of PNG can declare
// a picture that takes gigabytes once decoded. Only PNG is read, the one format content uses.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// The largest image decoded: 8192 pixels a side and 16 Mpixels in all (64 MB as RGBA).
inline constexpr uint32_t kMaxImageSide = 8192;
inline constexpr uint64_t kMaxImagePixels = uint64_t{1} << 24;
// The largest image file read: twice the largest image's pixels, room for any PNG of them (even one
// that deflate could not shrink) while a file padded out to gigabytes is refused unread.
inline constexpr uint64_t kMaxImageFileBytes = kMaxImagePixels * 4 * 2;
// Bytes CheckImageHeader needs: the signature and the IHDR chunk's width and height.
inline constexpr size_t kImageHeaderBytes = 24;

// Empty when `header` (the first bytes of a file) is a PNG within the limits; otherwise what is wrong.
std::string CheckImageHeader(std::span<const std::byte> header);

struct ImageSize {
    int width = 0, height = 0;  // pixels
};
// The size a header that CheckImageHeader accepted declares.
ImageSize ImageSizeOf(std::span<const std::byte> header);

}  // namespace Engine
