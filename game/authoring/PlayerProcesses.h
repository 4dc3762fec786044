#pragma once
// Explorer runs played by quill-play processes, several at a time.
#include "game/authoring/Explorer.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace Game::Authoring {

struct PlayerProcessSettings {
    std::filesystem::path player = "quill-play";
    std::filesystem::path contentRoot = "content";
    std::string language;     // empty: the content's default
    double maxSeconds = 300;  // game time per path
    bool draw = false;        // draw every frame, or play without drawing
    size_t workers = 1;
    std::function<void(size_t)> onDone;  // with the number of the batch's runs finished so far
};

PathRunner PlayerProcessRunner(PlayerProcessSettings settings);

}  // namespace Game::Authoring
