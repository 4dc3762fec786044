#include "tests/game/content/LevelScriptProbe.h"

#include <lua.hpp>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>

namespace Testing {
namespace {

using State = std::unique_ptr<lua_State, decltype(&lua_close)>;

constexpr const char* kProbeHost = "tests/game/content/fixtures/ProbeHost.lua";

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string PopError(lua_State* L) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(error without a message)";
    lua_pop(L, 1);
    return message;
}

// Loads and runs a text chunk; an empty string when it ran.
std::string Run(lua_State* L, std::string_view code, const std::string& chunkName) {
    if (luaL_loadbufferx(L, code.data(), code.size(), chunkName.c_str(), "t") != LUA_OK) return PopError(L);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) return PopError(L);
    return {};
}

// Calls a global function with integer arguments, leaving `results` values.
std::string Call(lua_State* L, const char* function, std::initializer_list<lua_Integer> arguments, int results) {
    lua_getglobal(L, function);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return std::string("the script defines no function ") + function;
    }
    for (lua_Integer argument : arguments) lua_pushinteger(L, argument);
    if (lua_pcall(L, static_cast<int>(arguments.size()), results, 0) != LUA_OK)
        return std::string(function) + ": " + PopError(L);
    return {};
}

std::vector<std::string> Strings(lua_State* L, int table, const char* field) {
    std::vector<std::string> values;
    lua_getfield(L, table, field);
    for (lua_Integer i = 1; lua_rawgeti(L, -1, i) == LUA_TSTRING; ++i) {
        values.emplace_back(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return values;
}

int Integer(lua_State* L, int table, const char* field) {
    lua_getfield(L, table, field);
    int value = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return value;
}

void ReadReport(lua_State* L, LevelScriptProbe& probe) {
    const int report = lua_gettop(L);
    probe.problems = Strings(L, report, "problems");
    for (const std::string& entry : Strings(L, report, "names")) {
        size_t tab = entry.find('\t');
        probe.names[entry.substr(0, tab)].insert(entry.substr(tab + 1));
    }
    probe.checkpoints = Integer(L, report, "checkpoints");
    probe.paths = Integer(L, report, "paths");
    lua_pop(L, 1);
}

}  // namespace

const std::set<std::string>& LevelScriptProbe::Names(const std::string& kind) const {
    static const std::set<std::string> none;
    auto it = names.find(kind);
    return it == names.end() ? none : it->second;
}

LevelScriptProbe ProbeLevelScript(std::string_view script, int startId) {
    LevelScriptProbe probe;
    State state(luaL_newstate(), &lua_close);
    lua_State* L = state.get();
    luaL_openlibs(L);
    probe.error = Run(L, "package.path = 'content/resources/?.lua'", "=setup");
    if (probe.error.empty()) probe.error = Run(L, ReadFile(kProbeHost), std::string("@") + kProbeHost);
    if (probe.error.empty()) probe.error = Run(L, script, "=Stage");
    if (probe.error.empty()) probe.error = Call(L, "load", {}, 0);
    if (probe.error.empty()) probe.error = Call(L, "PlayById", {startId}, 0);
    if (probe.error.empty()) probe.error = Call(L, "ProbeReport", {startId}, 1);
    if (probe.error.empty()) ReadReport(L, probe);
    return probe;
}

}  // namespace Testing
