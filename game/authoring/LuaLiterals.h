#pragma once
// The string literals of a Lua source with their lines, read without running it: what the
// authoring tools can check of a level before it plays.
#include <string>
#include <string_view>
#include <vector>

namespace Game::Authoring {

struct LuaLiteral {
    std::string text;  // the string's value, escapes decoded
    int line = 0;      // 1-based
    std::string call;  // the name called with this literal as an argument ("Say", "AddChoice"), if any
    int argument = 0;  // its 1-based place among the call's arguments (0 outside a call)
};

// Comments and long strings are understood; a malformed source yields what was read before the
// fault (luacheck reports the fault itself).
std::vector<LuaLiteral> ReadLuaLiterals(std::string_view source);

}  // namespace Game::Authoring
