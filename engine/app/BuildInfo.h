#pragma once
// What the build knows about itself: its version and where an installed copy keeps its content.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// "PROGRAM VERSION (COMMIT)", the line every executable's --version prints; fixed when the build
// is configured.
std::string VersionLine(std::string_view program);

// The content an installed executable ships with (<prefix>/share/quill beside its bin/), else
// "content" in the working directory, else, when there is none, the content of the source tree
// the executable was built from.
std::filesystem::path DefaultContentRoot();

}  // namespace Engine
