/*
 * Registers the LEVEL arguments and the --content option on a command line that the caller owns.
 */
#include "game/authoring/LevelArguments.h"

#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"

namespace Game::Authoring {

void AddLevelArguments(Engine::CommandLine& line, std::vector<std::string>& levels, std::filesystem::path& contentRoot,
                       bool levelsRequired) {
    Engine::CommandOption level = line.Add("LEVEL", levels, "a .lua file or a level address in the content catalogue");
    if (levelsRequired) level.Required();
    // Assigned before the option is added, so the default is already in place when ShowDefault is
    // asked for.
    contentRoot = Engine::DefaultContentRoot();
    line.Add("--content", contentRoot, "DIR: another content root").ExistingDirectory().ShowDefault();
}

}  // namespace Game::Authoring
