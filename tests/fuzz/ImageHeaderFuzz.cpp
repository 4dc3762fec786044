// The header check decides whether an image from content is decoded at all.
#include "engine/render/ImageHeader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    if (Engine::CheckImageHeader(bytes).empty()) {
        const Engine::ImageSize image = Engine::ImageSizeOf(bytes);
        const auto longest = static_cast<uint32_t>(std::max(image.width, image.height));
        if (std::min(image.width, image.height) <= 0 || longest > Engine::kMaxImageSide) __builtin_trap();
    }
    return 0;
}
