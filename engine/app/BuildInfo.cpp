#include "engine/app/BuildInfo.h"

#include "engine/app/BuildValues.h"

#include <system_error>

namespace Engine {

std::string VersionLine(std::string_view program) {
    std::string line{program};
    line += ' ';
    line += BuildValues::kVersion;
    if (*BuildValues::kCommit != '\0') line += std::string(" (") + BuildValues::kCommit + ")";
    return line;
}

std::filesystem::path DefaultContentRoot() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = executable.parent_path() / BuildValues::kContentFromBin;
        if (std::filesystem::is_regular_file(installed / "catalog.json", error)) return installed.lexically_normal();
    }
    return "content";
}

}  // namespace Engine
