#pragma once
// Plays a level script against stand-in host objects (fixtures/ProbeHost.lua): `load`, then
// `PlayById(startId)`, then every path through the timelines it started. The report lists the
// names the script uses, so a test can hold them against the content, and what is wrong with the
// shape of its timelines.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

struct LevelScriptProbe {
    std::string error;                  // a Lua error, in the chunk or in load or PlayById
    std::vector<std::string> problems;  // timelines that cannot play as a level should
    // By kind ("text", "sound", "template", "icon", "point", "mapObject", "animation", "skin",
    // "actor"); pairs such as a stage and a point name are joined by a tab.
    std::map<std::string, std::set<std::string>> names;
    int checkpoints = 0;  // the furthest checkpoint reached
    int paths = 0;        // the ways play can go through the choices

    const std::set<std::string>& Names(const std::string& kind) const;
};

// Lua modules come from content/resources, as the game's resource loader finds them.
LevelScriptProbe ProbeLevelScript(std::string_view script, int startId);

}  // namespace Testing
