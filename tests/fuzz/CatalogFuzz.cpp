// The catalogue is read from a content root: the input is written there as the catalogue file, and
// every entry's file must resolve inside the root.
#include "engine/assets/CatalogEntry.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quill-fuzz-catalog-" + std::to_string(getpid()));
    static const bool made = (std::filesystem::create_directories(root), Engine::Log::SetEnabled(false), true);
    (void)made;
    std::ofstream(root / "catalog.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const Engine::CatalogFile catalog = Engine::ReadCatalogFile(root, "catalog.json");
    const std::string inside = std::filesystem::weakly_canonical(root).string() + "/";
    for (const Engine::CatalogEntry& entry : catalog.entries)
        if (entry.problem.empty() && entry.file.string().rfind(inside, 0) != 0) __builtin_trap();
    return 0;
}
