// Sound group files come from content folders; their clip files must stay inside the folder given.
#include "engine/audio/SoundGroupReader.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::LogCapture quiet;
    Engine::ReadSoundGroups(std::string_view(reinterpret_cast<const char*>(data), size), "/nonexistent/sounds", "fuzz");
    return 0;
}
