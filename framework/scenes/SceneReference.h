#pragma once
// Names an engine scene by its name, path and place in the build.
#include <cstdint>
#include <string>

struct SceneReference {
    std::string name;
    std::string path;
    int32_t buildIndex = -1;  // -1: not in the build

    bool isInBuild() const { return buildIndex >= 0; }
};
