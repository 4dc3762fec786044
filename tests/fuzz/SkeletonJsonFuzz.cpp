// Skeleton files come from content folders.
#include "engine/skeleton/SkeletonJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::ParseSkeletonJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
