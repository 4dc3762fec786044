#pragma once
// Names an engine scene by its name, path and place in the build. Part of the scene contracts for
// games that name scenes this way; nothing in this game does.
#include <cstdint>
#include <string>

namespace Kestra::SceneManagement {

struct SceneReference {
    std::string name;
    std::string path;
    int32_t buildIndex = -1;  // -1: not in the build

    bool isInBuild() const { return buildIndex >= 0; }
};

}  // namespace Kestra::SceneManagement
