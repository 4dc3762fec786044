#pragma once
// Binding internals: string.find, match, gmatch and gsub over the interruptible matcher, with the
// stock library's results and messages.
#include <lua.hpp>

namespace Engine::Lua::detail {

// Replaces the four functions in the string library table on top of the stack. Raises: call it
// protected.
void OpenStringPatterns(lua_State* L);

}  // namespace Engine::Lua::detail
