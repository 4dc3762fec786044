// Sheet data comes from a web answer or a cached file. The first byte picks the serializer; the
// rest is the sheet JSON, read into rows of every field type.
#include "data/sheet/RSDSerializer.h"
#include "engine/core/Log.h"
#include "tests/data/sheet/SheetTesting.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Testing::RegisterSheetRows(), Engine::Log::SetEnabled(false), true);
    (void)registered;
    if (size == 0) return 0;
    using namespace Kestra::Sheet;
    auto asset = Testing::InlineAsset(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), {"L", "S"});
    std::unique_ptr<IRSDSerializer> serializer;
    if (data[0] % 2 == 0) serializer = std::make_unique<RSDSerializerDefaultLit>();
    else serializer = std::make_unique<RSDSerializerDefaultMini>();
    asset->Init(nullptr, std::move(serializer));
    return 0;
}
