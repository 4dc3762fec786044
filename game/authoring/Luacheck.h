#pragma once
// Runs luacheck (Debian's lua-check) over Lua files with a given configuration.
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Authoring {

struct LuacheckResult {
    std::vector<std::string> findings;  // "file:line:column: (W143) message", one each
    std::string failure;                // why luacheck could not run; empty when it ran
};

LuacheckResult RunLuacheck(const std::string& luacheck, const std::string& config,
                           const std::vector<std::filesystem::path>& files);

}  // namespace Game::Authoring
