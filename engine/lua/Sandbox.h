#pragma once
// Binding internals: the libraries a level script gets. A script is content, not trusted code:
// no io, os, debug or package library, no dofile, loadfile or string.dump, `load` of text only,
// no __gc metamethods, and a `require` that asks the host's module loaders for names inside the
// resource root.
#include <lua.hpp>

#include <string_view>

namespace Engine::Lua::detail {

void OpenSandbox(lua_State* L);

// Throws Error when `name` could leave the resource root or is not a usable name.
void CheckModuleName(std::string_view name);

}  // namespace Engine::Lua::detail
