#pragma once
// Where in a script something was made: the chunk and line of the Lua code that called the host
// function now running. Host code takes it when a script asks it to build something, so that a
// mistake found later, when the thing is used, can be reported where the author wrote it.
#include <string>

struct lua_State;

namespace Engine::Lua {

struct ScriptPlace {
    std::string chunk;
    int line = 0;  // 0: not made by a script

    bool Known() const { return line > 0; }
    // "Stage:12", or "" when unknown.
    std::string ToString() const { return Known() ? chunk + ":" + std::to_string(line) : std::string(); }
};

// The innermost Lua line (in the environment's author chunk, when that is on the stack) of the
// call of the host function now running; an unknown place outside such a call.
ScriptPlace CallerPlace();

namespace detail {
// Set by the binding for the length of each call of a host function.
class CallerScope {
public:
    explicit CallerScope(lua_State* L) noexcept;
    ~CallerScope();
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;

private:
    lua_State* _previous;
};
}  // namespace detail

}  // namespace Engine::Lua
