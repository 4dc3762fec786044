// A save file is read back from the player's disk, where anything may have happened to it: it is
// opened (sealed or not) and read into the save records as the game's loader does.
#include "data/saving/SaveRecords.h"
#include "engine/storage/SaveCipher.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void ReadRecords(std::string_view text) {
    try {
        SaveLoad::SaveRootVer0 root = nlohmann::json::parse(text).get<SaveLoad::SaveRootVer0>();
        root.FixNullSaveContainers();
    } catch (const std::exception&) {
        // The loader's answer to a document that is not a save: refused, logged.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Engine::SaveCipher cipher("fuzzing pass phrase 0123456789");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<std::string> plain = cipher.Open(bytes)) ReadRecords(*plain);
    ReadRecords(bytes);
    return 0;
}
