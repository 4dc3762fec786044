#include "engine/lua/ScriptPlace.h"

#include "engine/lua/State.h"

#include <lua.hpp>

namespace Engine::Lua {
namespace {
// The Lua state (main or coroutine) whose host function call is the innermost; one game thread.
lua_State* innermostCaller = nullptr;
}  // namespace

detail::CallerScope::CallerScope(lua_State* L) noexcept : _previous(innermostCaller) { innermostCaller = L; }

detail::CallerScope::~CallerScope() { innermostCaller = _previous; }

ScriptPlace CallerPlace() {
    if (!innermostCaller) return {};
    const std::string& authorChunk = detail::DataOf(innermostCaller).settings.authorChunk;
    ScriptPlace innermost;
    lua_Debug where{};
    // Level 0 is the host function; C functions in between have no line.
    for (int level = 1; lua_getstack(innermostCaller, level, &where); ++level) {
        lua_getinfo(innermostCaller, "Sl", &where);
        if (where.currentline <= 0) continue;
        if (!innermost.Known()) innermost = {where.short_src, where.currentline};
        if (authorChunk.empty() || authorChunk == where.short_src) return {where.short_src, where.currentline};
    }
    return innermost;
}

}  // namespace Engine::Lua
