/*
 * Builds the version line and picks the content folder by testing candidates for a catalog.json,
 * the installed place first.
 */
#include "engine/app/BuildInfo.h"

#include "engine/app/BuildValues.h"

#include <system_error>

namespace Engine {
namespace {

bool HasCatalog(const std::filesystem::path& folder) {
    // With an error_code, a path that cannot be examined counts as having no catalog instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "catalog.json", error);
}

}  // namespace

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
        if (HasCatalog(installed)) return installed.lexically_normal();
    }
    const std::filesystem::path here = "content";
    // The relative path is also the answer when neither folder has a catalog, so the result may
    // lack one.
    if (!HasCatalog(here) && HasCatalog(BuildValues::kSourceContent)) return BuildValues::kSourceContent;
    return here;
}

}  // namespace Engine
