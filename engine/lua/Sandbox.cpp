#include "engine/lua/Sandbox.h"

#include "engine/core/Log.h"
#include "engine/lua/State.h"
#include "engine/lua/StringPatterns.h"

#include <fmt/format.h>

#include <utility>

namespace Engine::Lua::detail {
namespace {

// Registry key of the table of loaded modules.
const char kModulesKey = 0;

// The C functions below hold no C++ object with a destructor while a Lua call can raise; their
// C++ parts run inside Guard.

// load() with the mode forced to text. Upvalue: the library's load.
int LoadText(lua_State* L) {
    if (lua_gettop(L) < 3) lua_settop(L, 3);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// setmetatable() refusing __gc. Lua runs finalizers with hooks off, so the time budget could not
// stop one that never returns (not even when the state closes). Upvalue: the library's
// setmetatable.
int SetMetatable(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "__gc metamethods are not available to scripts");
        lua_pop(L, 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// The library function in upvalue 1 called with this call's arguments and results.
int Forward(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// xpcall()'s message handler runs before the error unwinds, and with hooks off when the error is the
// watchdog's stop: a handler that never returns could not be stopped, so a stop skips it.
// Upvalue: the script's handler.
int MessageHandler(lua_State* L) {
    if (DataOf(L).watchdog->Fired()) return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// xpcall() with the script's handler wrapped. Upvalue: the library's xpcall.
int XPCall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, &MessageHandler, 1);
    lua_replace(L, 2);
    return Forward(L);
}

// The table library shifts elements in C, where the watchdog cannot stop it: a __len of 2^40 would
// loop for hours. No real table is longer than the memory limit lets it be.
constexpr lua_Integer kMaxShift = lua_Integer{1} << 22;

void CheckShift(lua_State* L, lua_Integer from, lua_Integer to) {
    if (to > from && to - from > kMaxShift)
        luaL_error(L, "cannot move %I elements of a table (at most %I)", to - from, kMaxShift);
}

// table.insert(t, pos, value) and table.remove(t, pos). Upvalues: the library's function and how
// many arguments it takes when a position is given.
int TableShift(lua_State* L) {
    if (lua_gettop(L) >= lua_tointeger(L, lua_upvalueindex(2))) {
        const lua_Integer length = luaL_len(L, 1);
        CheckShift(L, luaL_checkinteger(L, 2), length);
    }
    return Forward(L);
}

// table.move(a1, f, e, t [, a2]). Upvalue: the library's move.
int TableMove(lua_State* L) {
    CheckShift(L, luaL_checkinteger(L, 2), luaL_checkinteger(L, 3));
    return Forward(L);
}

// print() into the engine log, marked as the script's.
int Print(lua_State* L) {
    const int count = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) luaL_addchar(&line, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    const int results = Guard(L, [&] {
        Log::Script(std::string_view(text, length));
        return 0;
    });
    return results >= 0 ? results : lua_error(L);
}

// The C++ part of require: pushes the loaded module (`cached`) or the module's chunk.
int FindModule(lua_State* L, bool& cached) {
    if (lua_type(L, 1) != LUA_TSTRING)
        throw Error(fmt::format("bad argument #1 to 'require' (string expected, got {0})", TypeNameAt(L, 1)));
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const std::string name(text, length);
    CheckModuleName(name);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kModulesKey);
    lua_pushvalue(L, 1);
    cached = lua_rawget(L, -2) != LUA_TNIL;
    if (cached) return 1;
    lua_pop(L, 2);
    for (const ModuleLoader& loader : DataOf(L).moduleLoaders) {
        std::string path = name;
        const std::optional<std::string> source = loader(path);
        if (!source) continue;
        const std::string chunkName = "=" + path;
        if (luaL_loadbufferx(L, source->data(), source->size(), chunkName.c_str(), "t") != LUA_OK) {
            const Error error = PopError(L, LUA_ERRSYNTAX);
            throw Error(fmt::format("error loading module '{0}': {1}", name, error.Message()));
        }
        return 1;
    }
    throw Error(fmt::format("module '{0}' not found", name));
}

int Require(lua_State* L) {
    lua_settop(L, 1);
    bool cached = false;
    if (Guard(L, [&] { return FindModule(L, cached); }) < 0) return lua_error(L);
    if (cached) return 1;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kModulesKey);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 1;
}

// Resumes `coroutine` with the top `count` values of L, telling the watchdog which thread runs.
// Leaves the results (returns their number) or the error value (returns -1) on L.
int Resume(lua_State* L, lua_State* coroutine, int count) {
    if (!lua_checkstack(coroutine, count)) {
        lua_pushliteral(L, "too many arguments to resume");
        return -1;
    }
    if (lua_status(coroutine) == LUA_OK && lua_gettop(coroutine) == 0) {
        lua_pushliteral(L, "cannot resume dead coroutine");
        return -1;
    }
    lua_xmove(L, coroutine, count);
    Watchdog& watchdog = *DataOf(L).watchdog;
    lua_State* previous = watchdog.Enter(coroutine);
    const int status = lua_resume(coroutine, L, count);
    watchdog.Leave(previous);
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_xmove(coroutine, L, 1);
        return -1;
    }
    const int results = lua_gettop(coroutine);
    if (!lua_checkstack(L, results + 1)) {
        lua_pop(coroutine, results);
        lua_pushliteral(L, "too many results to resume");
        return -1;
    }
    lua_xmove(coroutine, L, results);
    return results;
}

int CoroutineResume(lua_State* L) {
    lua_State* coroutine = lua_tothread(L, 1);
    luaL_argcheck(L, coroutine, 1, "coroutine expected");
    const int results = Resume(L, coroutine, lua_gettop(L) - 1);
    lua_pushboolean(L, results >= 0);
    lua_insert(L, results >= 0 ? -(results + 1) : -2);
    return results >= 0 ? results + 1 : 2;
}

// The function coroutine.wrap returns. Upvalue: the coroutine.
int WrappedCall(lua_State* L) {
    const int results = Resume(L, lua_tothread(L, lua_upvalueindex(1)), lua_gettop(L));
    if (results >= 0) return results;
    if (lua_type(L, -1) == LUA_TSTRING) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int CoroutineWrap(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_State* coroutine = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, coroutine, 1);
    lua_pushcclosure(L, &WrappedCall, 1);
    return 1;
}

void Remove(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
}

void Replace(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
}

// Replaces the table's function `name` by `wrapper`, with the original as upvalue 1 and `argument`
// as upvalue 2.
void Wrap(lua_State* L, const char* name, lua_CFunction wrapper, lua_Integer argument = 0) {
    lua_getfield(L, -1, name);
    lua_pushinteger(L, argument);
    lua_pushcclosure(L, wrapper, 2);
    lua_setfield(L, -2, name);
}

int OpenLibraries(lua_State* L) noexcept {
    static const luaL_Reg libraries[] = {
        {"_G", luaopen_base},          {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine},
    };
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kModulesKey);

    lua_pushglobaltable(L);
    Remove(L, "dofile");
    Remove(L, "loadfile");
    lua_getfield(L, -1, "load");
    lua_pushcclosure(L, &LoadText, 1);
    lua_setfield(L, -2, "load");
    lua_getfield(L, -1, "setmetatable");
    lua_pushcclosure(L, &SetMetatable, 1);
    lua_setfield(L, -2, "setmetatable");
    Replace(L, "print", &Print);
    Replace(L, "require", &Require);
    Wrap(L, "xpcall", &XPCall);
    lua_getfield(L, -1, LUA_STRLIBNAME);
    Remove(L, "dump");
    OpenStringPatterns(L);
    lua_pop(L, 1);
    lua_getfield(L, -1, LUA_TABLIBNAME);
    Wrap(L, "insert", &TableShift, 3);
    Wrap(L, "remove", &TableShift, 2);
    Wrap(L, "move", &TableMove);
    lua_pop(L, 1);
    lua_getfield(L, -1, LUA_COLIBNAME);
    Replace(L, "resume", &CoroutineResume);
    Replace(L, "wrap", &CoroutineWrap);
    lua_pop(L, 2);
    return 0;
}

}  // namespace

void OpenSandbox(lua_State* L) { Protect(L, &OpenLibraries); }

namespace {

// Module names separate their segments with '.' or '/'; every segment must be non-empty, which
// also rules out "..", "./" and leading or trailing separators.
bool HasEmptySegment(std::string_view name) {
    size_t segment = 0;
    for (char c : name) {
        if (c != '.' && c != '/') ++segment;
        else if (std::exchange(segment, 0) == 0) return true;
    }
    return segment == 0;
}

}  // namespace

void CheckModuleName(std::string_view name) {
    const char* problem = nullptr;
    if (name.empty()) problem = "it is empty";
    else if (name.find('\0') != name.npos) problem = "it contains a NUL character";
    else if (name.find('\\') != name.npos) problem = "backslashes are not allowed";
    else if (name.front() == '/' || name.find(':') != name.npos) problem = "absolute paths are not allowed";
    else if (HasEmptySegment(name)) problem = "'..' and empty path segments are not allowed";
    if (problem) throw Error(fmt::format("module name '{0}' is not allowed: {1}", name, problem));
}

}  // namespace Engine::Lua::detail
