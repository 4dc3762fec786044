/*
 * Runs Lua through one StateData. The methods that touch the Lua stack take the state's thread,
 * set a StackGuard and turn what they push into references or values before returning. Run
 * compiles a text chunk, can swap its globals, calls it and collects its results, and a chunk that
 * does not load is thrown as an Error.
 */
#include "engine/lua/Environment.h"

#include "engine/lua/State.h"

#include <charconv>

namespace Engine::Lua {

using detail::StackGuard;

namespace {

// A load error names its position as "chunk:line: ..."; keep both for the Error.
Error LoadError(lua_State* L, int status, std::string_view chunkName) {
    const Error error = detail::PopError(L, status);
    const std::string& message = error.Message();
    int line = 0;
    if (message.starts_with(chunkName) && message.size() > chunkName.size() && message[chunkName.size()] == ':') {
        const char* digits = message.data() + chunkName.size() + 1;
        // Without digits after the colon `line` stays 0 and the error goes out unplaced; "Stage:3:
        // ..." for the chunk "Stage" gives 3.
        std::from_chars(digits, message.data() + message.size(), line);
    }
    return line ? Error(message, std::string(chunkName), line, "") : error;
}

}  // namespace

Environment::Environment(EnvironmentSettings settings) : _state(std::make_unique<detail::StateData>(settings)) {}

Environment::~Environment() = default;

Table Environment::Globals() const {
    lua_State* L = _state->Thread();
    StackGuard guard(L);
    detail::ReserveStack(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    return Table(detail::MakeRef(*_state, L, -1));
}

Table Environment::NewTable() {
    lua_State* L = _state->Thread();
    StackGuard guard(L);
    detail::Protect(L, 0, 1, [](lua_State* PL) noexcept {
        lua_newtable(PL);
        return 1;
    });
    return Table(detail::MakeRef(*_state, L, -1));
}

std::vector<Value> Environment::Run(std::string_view code, std::string_view chunkName, const Table* env) {
    lua_State* L = _state->Thread();
    StackGuard guard(L);
    detail::ReserveStack(L, 2);
    // The leading "=" makes Lua print the name as it stands, which the prefix test in LoadError
    // relies on.
    const std::string name = "=" + std::string(chunkName);
    if (int status = luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), "t"); status != LUA_OK)
        throw LoadError(L, status, chunkName);
    if (env) {
        detail::PushRef(*_state, L, env->GetRef());
        lua_setupvalue(L, -2, 1);  // a main chunk's only upvalue is _ENV
    }
    const int results = detail::CallFromHost(*_state, L, 0);
    // The results are the topmost slots: with a top of 5 and 2 results they start at 4.
    return detail::ToValues(*_state, L, lua_gettop(L) - results + 1, results);
}

void Environment::AddModuleLoader(ModuleLoader loader) { _state->moduleLoaders.push_back(std::move(loader)); }

size_t Environment::MemoryUsed() const { return _state->memoryUsed; }

}  // namespace Engine::Lua
