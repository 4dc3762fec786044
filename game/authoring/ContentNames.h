#pragma once
// The names a level may refer to, gathered from the content: catalogue addresses, sounds, stage
// points, map objects and texts.
#include "game/authoring/Coverage.h"

#include <filesystem>
#include <set>
#include <string>

namespace Game::Authoring {

struct ContentNames {
    std::set<std::string> templates;
    std::set<std::string> sprites;  // icon keys
    std::set<std::string> sounds;   // sound group names
    std::set<std::string> points;   // stage points of every stage template
    std::set<std::string> mapObjects;
    TextTable texts;
};

ContentNames ReadContentNames(const std::filesystem::path& contentRoot);

}  // namespace Game::Authoring
