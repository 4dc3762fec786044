/*
 * Runs a level script in a fresh Lua environment and turns the report of the probe host into C++
 * values. The host script is run first, then the level's chunk, then its load and PlayById
 * functions, and last ProbeReport, whose table is copied into the result. Each probe has its own
 * environment, so runs share no Lua state. Lua errors end up in the result and do not reach the
 * caller.
 */
#include "tests/game/content/LevelScriptProbe.h"

#include "engine/assets/ContentPath.h"
#include "engine/assets/PackagedResources.h"
#include "engine/lua/Environment.h"

namespace Testing {
namespace {

using Engine::Lua::Table;

constexpr const char* kProbeHost = "tests/game/content/fixtures/ProbeHost.lua";

std::vector<std::string> Strings(const Table& report, const char* field) {
    std::vector<std::string> values;
    const Table list = report.Get<Table>(field);
    // Lua lists count from 1, so the last index is the length itself.
    for (int64_t i = 1; i <= list.Length(); ++i) values.push_back(list.Get<std::string>(i));
    return values;
}

void ReadReport(const Table& report, LevelScriptProbe& probe) {
    probe.problems = Strings(report, "problems");
    for (const std::string& entry : Strings(report, "names")) {
        // Only the first tab separates kind from name; the rest may hold another. An entry of
        // point, tab, Garden, tab, Gate is filed under point with the name Garden, tab, Gate.
        size_t tab = entry.find('\t');
        probe.names[entry.substr(0, tab)].insert(entry.substr(tab + 1));
    }
    probe.checkpoints = report.Get<int>("checkpoints");
    probe.paths = report.Get<int>("paths");
}

// Calls a global function of the script; one the script does not define is reported.
std::vector<Engine::Lua::Value> Call(Engine::Lua::Environment& env, const char* name, auto... arguments) {
    Engine::Lua::Value function = env.GetGlobal(name);
    if (function.IsNil()) throw Engine::Lua::Error(std::string("the script defines no function ") + name);
    return function.AsFunction().Call(arguments...);
}

}  // namespace

const std::set<std::string>& LevelScriptProbe::Names(const std::string& kind) const {
    // Static, so that the reference returned for a kind the script never used stays valid after
    // the call.
    static const std::set<std::string> none;
    auto it = names.find(kind);
    return it == names.end() ? none : it->second;
}

LevelScriptProbe ProbeLevelScript(std::string_view script, int startId) {
    LevelScriptProbe probe;
    // The game's sandbox, with modules from the packaged resources as the game finds them.
    Engine::Lua::Environment env;
    Engine::PackagedResources resources("content/resources");
    env.AddModuleLoader([&resources](std::string& path) { return resources.ReadText(path); });
    try {
        env.Run(Engine::ReadTextFile(kProbeHost).value, kProbeHost);
        env.Run(script, "Stage");
        Call(env, "load");
        Call(env, "PlayById", startId);
        ReadReport(Call(env, "ProbeReport", startId).at(0).AsTable(), probe);
    } catch (const Engine::Lua::Error& error) {
        // An error raised before the report is read leaves the lists empty and both counts at 0.
        probe.error = error.what();
    }
    return probe;
}

}  // namespace Testing
