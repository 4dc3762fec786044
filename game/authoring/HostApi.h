#pragma once
// The host API a level script sees, read from the bindings themselves: the luacheck definition of
// the level's globals and the check that the LuaLS annotations name exactly what is bound.
#include "engine/lua/BindingCatalog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Game::Authoring {

struct HostApi {
    std::vector<Engine::Lua::ClassSummary> classes;
    std::vector<Engine::Lua::GlobalSummary> globals;  // the host's own, without Lua's libraries

    const Engine::Lua::ClassSummary* FindClass(const std::string& name) const;
};

// Binds a level's environment as the player does (inside the current Host, over the content at
// `contentRoot`) and describes it.
HostApi DescribeLevelApi(const std::filesystem::path& contentRoot);

// A luacheck configuration (Lua text): the sandbox's standard library without io, os and debug,
// the globals a level defines, and each host global with the fields it has, so a misspelt
// operation is an "undefined field" warning.
std::string LuacheckConfig(const HostApi& api);

// What the annotations file (docs/quill-api.lua) lacks or names beyond the bindings, one line each.
std::vector<std::string> AnnotationProblems(const HostApi& api, const std::string& annotations);

}  // namespace Game::Authoring
