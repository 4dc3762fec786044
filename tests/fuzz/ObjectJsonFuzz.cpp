// Object templates and scenes come from content folders. The first byte picks the reader.
#include "engine/app/EngineComponents.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::Host host;
    static const bool registered = (Engine::RegisterEngineComponents(), Engine::Log::SetEnabled(false), true);
    (void)registered;
    if (size == 0) return 0;
    const std::string_view json(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) Engine::ReadTemplate(json, "fuzz.json");
    else Engine::ReadScene(json, "fuzz.json");
    return 0;
}
