#include "engine/assets/PackagedResources.h"

#include "engine/assets/ContentPath.h"
#include "engine/core/FileReads.h"
#include "engine/core/Log.h"

#include <array>

namespace Engine {

std::optional<std::string> PackagedResources::ReadText(std::string_view path) const {
    // The exact name first, then the extensions text resources are written with.
    static constexpr std::array<std::string_view, 4> extensions{"", ".lua", ".txt", ".json"};
    for (std::string_view extension : extensions) {
        std::optional<std::filesystem::path> file = ResolveInside(_folder, std::string(path) + std::string(extension));
        if (!file) {
            Log::Warning("Refused resource path '{0}': it leads outside the packaged resources", path);
            return std::nullopt;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*file, ec)) continue;
        ReadResult<std::string> text = ReadTextFile(*file);
        if (text.Ok()) return std::move(text.value);
        Log::Error("Resource '{0}': {1}", path, text.error);
        return std::nullopt;
    }
    // Not there yet: the file an author would write for it (a module) is the one to watch for.
    const bool named = std::filesystem::path(path).has_extension();
    if (auto file = ResolveInside(_folder, std::string(path) + (named ? "" : ".lua"))) FileReadRecorder::Note(*file);
    return std::nullopt;
}

}  // namespace Engine
