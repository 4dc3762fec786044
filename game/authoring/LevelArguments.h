#pragma once
// The arguments of the level tools: the LEVELs, each a .lua file or a level address in the
// content catalogue, and the content root they are read from.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class CommandLine;
}

namespace Game::Authoring {

// `contentRoot` starts as the default content root, which the help shows.
void AddLevelArguments(Engine::CommandLine& line, std::vector<std::string>& levels, std::filesystem::path& contentRoot,
                       bool levelsRequired);

}  // namespace Game::Authoring
