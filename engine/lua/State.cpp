/*
 * Creates and closes a Lua state and carries values, references and errors between it and C++. The
 * StateData constructor starts Lua on a counting allocator and stores its own address in the
 * state's extra space, where DataOf finds it. Values go out through PushValues and come back
 * through ToValue, with tables and functions held as registry references. CallFromHost runs Lua
 * code under MessageHandler, whose table PopError unpacks into an Error. Allocate and PopError
 * share the refused chunk and line, because a memory error never reaches that handler.
 */
#include "engine/lua/State.h"

#include "engine/core/Log.h"
#include "engine/lua/Sandbox.h"

#include <cstdio>
#include <cstdlib>
#include <variant>

namespace Engine::Lua::detail {
namespace {

// Notes the innermost script position of the running thread. Reading the call stack allocates
// nothing, so it is safe inside the allocator.
void NoteRefusal(StateData& state) noexcept {
    // Cleared first, so a refusal with no Lua line on the stack does not report the place of an
    // earlier one.
    state.refusedLine = 0;
    // The watchdog is still null while lua_newstate makes its first allocations.
    lua_State* L = state.watchdog ? state.watchdog->Running() : nullptr;
    lua_Debug where{};
    for (int level = 0; L && lua_getstack(L, level, &where); ++level) {
        lua_getinfo(L, "Sl", &where);
        if (where.currentline > 0) {
            std::snprintf(state.refusedChunk, sizeof state.refusedChunk, "%s", where.short_src);
            state.refusedLine = where.currentline;
            return;
        }
    }
}

// Counts what the state holds and refuses to grow past its limit; Lua then raises a memory error.
void* Allocate(void* data, void* block, size_t oldSize, size_t newSize) noexcept {
    auto& state = *static_cast<StateData*>(data);
    // For a new block Lua passes a type tag in oldSize, not a size, so it must not be counted.
    const size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        state.memoryUsed -= old;
        return nullptr;
    }
    const size_t limit = state.settings.memoryLimit;
    // The old block is taken off before the comparison: with limit 1000 and 900 used, growing a
    // block from 100 to 250 needs 1050 and is refused. Shrinking is let through, since Lua relies
    // on it, and limit 0 means no limit. After a refusal the old block and its count stay as they
    // were.
    if (limit && newSize > old && state.memoryUsed - old + newSize > limit) {
        NoteRefusal(state);
        return nullptr;
    }
    void* grown = block ? std::realloc(block, newSize) : std::malloc(newSize);
    if (grown) {
        state.memoryUsed = state.memoryUsed - old + newSize;
        if (newSize > old) state.grownSinceCollection += newSize - old;
    }
    return grown;
}

// Only an API call outside Protect reaches this, which is a bug in the binding. Lua aborts after it.
int Panic(lua_State* L) noexcept {
    const char* message = lua_tostring(L, -1);
    Log::Error("Lua panic (unprotected error): {0}", message ? message : "?");
    return 0;
}

// The message handler of calls from the host: the message, the traceback, and the chunk and line
// of the innermost Lua function, as {message, traceback, chunk, line}.
int MessageHandler(lua_State* L) {
    // Error values that are not strings, numbers included, become a description: error({}) gives
    // "(error object is a table value)".
    if (lua_type(L, 1) != LUA_TSTRING) lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    else lua_pushvalue(L, 1);
    lua_Debug where{};
    bool found = false;
    for (int level = 1; !found && lua_getstack(L, level, &where); ++level) {
        lua_getinfo(L, "Sl", &where);
        found = where.currentline > 0;
    }
    lua_createtable(L, 4, 0);
    // Puts the table below the message, so that the rawseti pops the message into field 1. Fields
    // 3 and 4 stay nil when no Lua line was found, which PopError reads as "" and 0.
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    luaL_traceback(L, L, nullptr, 1);
    lua_rawseti(L, -2, 2);
    if (found) {
        lua_pushstring(L, where.short_src);
        lua_rawseti(L, -2, 3);
        lua_pushinteger(L, where.currentline);
        lua_rawseti(L, -2, 4);
    }
    return 1;
}

// The script position of the innermost Lua function ("Stage:3: "), as luaL_where gives it for
// Lua callers but skipping the C functions of the binding in between.
void PushWhere(lua_State* L) {
    lua_Debug where{};
    for (int level = 1; lua_getstack(L, level, &where); ++level) {
        lua_getinfo(L, "Sl", &where);
        if (where.currentline > 0) {
            lua_pushfstring(L, "%s:%d: ", where.short_src, where.currentline);
            return;
        }
    }
    // A string is pushed in any case, because PushErrorMessage concatenates exactly two values.
    lua_pushliteral(L, "");
}

std::string StringAt(lua_State* L, int index) {
    size_t length = 0;
    // The type test keeps lua_tolstring from converting a number in place, which allocates and
    // could raise. Passing the length preserves embedded zero bytes.
    const char* text = lua_type(L, index) == LUA_TSTRING ? lua_tolstring(L, index, &length) : nullptr;
    return text ? std::string(text, length) : std::string();
}

}  // namespace

// The settings are copied before lua_newstate runs, since Allocate already reads the memory limit
// from them.
StateData::StateData(const EnvironmentSettings& environmentSettings) : settings(environmentSettings) {
    L = lua_newstate(&Allocate, this);
    if (!L) throw Error("cannot create a Lua state: not enough memory");
    *static_cast<StateData**>(lua_getextraspace(L)) = this;
    lua_atpanic(L, &Panic);
    link = std::make_shared<StateLink>(StateLink{this});
    watchdog = std::make_unique<Watchdog>(L, settings.callBudget);
    // A constructor that throws gets no destructor call, so the state has to be closed here.
    try {
        OpenRegistry(L);
        OpenSandbox(L);
    } catch (...) {
        lua_close(L);
        throw;
    }
}

StateData::~StateData() {
    // Cleared before lua_close, so whoever shares the link no longer finds a state that is going
    // away. The close belongs in this body because Allocate still updates the counters of this
    // object while Lua frees its blocks.
    link->state = nullptr;
    // Only the binding's own finalizers run here; scripts cannot make any (see the sandbox).
    lua_close(L);
}

void CollectDroppedObjects(StateData& state, lua_State* L) {
    const size_t limit = state.settings.memoryLimit;
    // With a limit of 64 MiB this collects once 48 MiB are in use and 8 MiB have been allocated
    // since the last time. The counter is reset before the collection, so what finalizers allocate
    // counts towards the next one.
    if (!limit || state.memoryUsed < limit / 4 * 3 || state.grownSinceCollection < limit / 8) return;
    state.grownSinceCollection = 0;
    lua_gc(L, LUA_GCCOLLECT, 0);
}

void ReserveStack(lua_State* L, int slots) {
    // lua_checkstack reports failure by its result instead of raising, so this may be called
    // outside Protect.
    if (!lua_checkstack(L, slots)) throw Error("Lua stack overflow");
}

Error PopError(lua_State* L, int status, bool traced) {
    // The place comes from NoteRefusal, as the error value of a memory error holds no position.
    if (const StateData& state = DataOf(L); status == LUA_ERRMEM && state.refusedLine > 0) {
        lua_pop(L, 1);
        return Error("not enough memory", state.refusedChunk, state.refusedLine, "");
    }
    if (traced && status == LUA_ERRRUN && lua_istable(L, -1)) {
        ReserveStack(L, 4);
        // Each push moves the table one slot down, so -field keeps pointing at it. Afterwards
        // message, traceback, chunk and line are at -4 to -1 with the table at -5, and settop(-6)
        // drops all five.
        for (int field = 1; field <= 4; ++field) lua_rawgeti(L, -field, field);
        const int line = static_cast<int>(lua_tointeger(L, -1));
        Error error(StringAt(L, -4), StringAt(L, -2), line, StringAt(L, -3));
        lua_settop(L, -6);
        return error;
    }
    Error error = lua_type(L, -1) == LUA_TSTRING ? Error(StringAt(L, -1))
                                                 : Error(std::string("(error object is a ") + luaL_typename(L, -1) + " value)");
    lua_pop(L, 1);
    return error;
}

void PushErrorMessage(lua_State* L, std::string_view message, bool where) noexcept {
    // The status can be ignored: on success or failure one value is left on the stack, and the
    // caller raises it.
    ProtectStatus(L, 0, 1, [message, where](lua_State* PL) noexcept {
        if (where) PushWhere(PL);
        lua_pushlstring(PL, message.data(), message.size());
        if (where) lua_concat(PL, 2);
        return 1;
    });
}

Ref MakeRef(StateData& state, lua_State* L, int index) {
    ReserveStack(L, 1);
    // The body sees a stack of its own, where `index` would mean something else, so a copy is
    // handed in. luaL_ref pops it and may grow the registry, hence Protect; the Ref is built
    // afterwards, outside code that can longjmp.
    lua_pushvalue(L, index);
    int id = LUA_NOREF;
    Protect(L, 1, 0, [&id](lua_State* PL) noexcept {
        id = luaL_ref(PL, LUA_REGISTRYINDEX);
        return 0;
    });
    return Ref(state.link, id);
}

void PushRef(StateData& state, lua_State* L, const Ref& ref) {
    // An id has meaning only in the registry it came from; in another state it could name an
    // unrelated value.
    if (&ref.State() != &state) throw Error("a Lua value of one environment cannot be used in another");
    ReserveStack(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref.Id());
}

namespace {

// Joins several lambdas into one visitor, with an overload for each alternative of the variant.
// The deduction guide below lets the braces infer their types.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Pushes one value (with its host object prepared). Raises: call it protected.
void PushValue(lua_State* L, const Value& value, const PreparedObject& object) {
    std::visit(Overloaded{
                   [L](std::monostate) { lua_pushnil(L); },
                   [L](bool b) { lua_pushboolean(L, b); },
                   [L](int64_t i) { lua_pushinteger(L, i); },
                   [L](double d) { lua_pushnumber(L, d); },
                   [L](const std::string& text) { lua_pushlstring(L, text.data(), text.size()); },
                   [L](const Table& table) { lua_rawgeti(L, LUA_REGISTRYINDEX, table.GetRef().Id()); },
                   [L](const Function& function) { lua_rawgeti(L, LUA_REGISTRYINDEX, function.GetRef().Id()); },
                   [L](const Ref& ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref.Id()); },
                   [L, &object](const HostHandle& handle) { PushObject(L, object, handle); },
               },
               value.GetData());
}

// Null for plain values and host handles, which have no registry entry. The pointer leads into
// `value` and must not outlive it.
const Ref* RefOf(const Value& value) {
    const Value::Data& data = value.GetData();
    if (auto* table = std::get_if<Table>(&data)) return &table->GetRef();
    if (auto* function = std::get_if<Function>(&data)) return &function->GetRef();
    return std::get_if<Ref>(&data);
}

}  // namespace

void PushValues(StateData& state, lua_State* L, std::span<const Value> values) {
    // Everything that can throw happens before the protected part.
    std::vector<PreparedObject> objects(values.size());
    // Checking all values first means that a foreign reference or a failed Prepare throws before
    // anything is pushed.
    for (size_t i = 0; i < values.size(); ++i) {
        if (const Ref* ref = RefOf(values[i]); ref && &ref->State() != &state)
            throw Error("a Lua value of one environment cannot be used in another");
        if (auto* handle = std::get_if<HostHandle>(&values[i].GetData())) objects[i] = state.registry.Prepare(*handle);
    }
    const int count = static_cast<int>(values.size());
    ReserveStack(L, count + 2);
    Protect(L, 0, count, [&](lua_State* PL) noexcept {
        for (size_t i = 0; i < values.size(); ++i) PushValue(PL, values[i], objects[i]);
        return count;
    });
}

Value ToValue(StateData& state, lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            // Keeps Lua's two number kinds apart: 3 arrives as int64_t and 3.0 as double. The
            // string "10" stays a string, as the switch goes by actual type.
            if (lua_isinteger(L, index)) return Value(static_cast<int64_t>(lua_tointeger(L, index)));
            return Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: return Value(StringAt(L, index));
        case LUA_TTABLE: return Value(Table(MakeRef(state, L, index)));
        case LUA_TFUNCTION: return Value(Function(MakeRef(state, L, index)));
        default: return Value::FromRef(MakeRef(state, L, index));
    }
}

std::vector<Value> ToValues(StateData& state, lua_State* L, int first, int count) {
    std::vector<Value> values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) values.push_back(ToValue(state, L, first + i));
    return values;
}

std::string TypeNameAt(lua_State* L, int index) {
    if (const Box* box = ToBox(L, index)) return box->cls->name;
    return luaL_typename(L, index);
}

int CallFromHost(StateData& state, lua_State* L, int nargs) {
    ReserveStack(L, 1);
    // With 2 arguments and the top at 6 the function is at 4. The handler takes slot 4 and moves
    // the function to 5, so `function` is the handler's index from here on.
    const int function = lua_gettop(L) - nargs;
    lua_pushcfunction(L, &MessageHandler);
    lua_insert(L, function);
    int status = LUA_OK;
    {
        // The block ends the scope right after the call, so turning the outcome into results or an
        // Error is not timed.
        CallScope scope(state);
        status = lua_pcall(L, nargs, LUA_MULTRET, function);
    }
    // Removing the handler moves the results, or the error value, down to `function`: 3 results
    // then fill slots 4 to 6, and 6 - 4 + 1 gives 3.
    lua_remove(L, function);
    if (status != LUA_OK) throw PopError(L, status, true);
    return lua_gettop(L) - function + 1;
}

}  // namespace Engine::Lua::detail
