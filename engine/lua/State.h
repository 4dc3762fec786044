#pragma once
// Binding internals (only engine/lua sources include this): the data of one Lua state, reached
// from any of its threads, and the rules for calling the Lua C API from C++.
//
// Debian's Lua is built as C and raises errors with longjmp, which would skip the destructors of
// live C++ objects. So C++ code runs every API call that can raise (anything that allocates,
// calls a metamethod or may run the collector) through Protect, and the C++ part of every host
// function runs inside Guard, which turns a C++ exception into a Lua error value; the caller
// raises it once the C++ frames are gone.
#include "engine/lua/Environment.h"
#include "engine/lua/Registry.h"
#include "engine/lua/Watchdog.h"

#include <lua.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Lua::detail {

struct StateData {
    explicit StateData(const EnvironmentSettings& settings);
    ~StateData();
    StateData(const StateData&) = delete;
    StateData& operator=(const StateData&) = delete;

    EnvironmentSettings settings;
    size_t memoryUsed = 0;
    size_t grownSinceCollection = 0;  // bytes allocated since the last CollectDroppedObjects collection
    // Where the script was when the heap limit last refused an allocation (line 0: unknown). Lua
    // raises "not enough memory" without the message handler, so the allocator notes the place.
    char refusedChunk[LUA_IDSIZE] = {};
    int refusedLine = 0;
    lua_State* L = nullptr;  // the main thread
    std::shared_ptr<StateLink> link;
    std::unique_ptr<Watchdog> watchdog;
    int callDepth = 0;  // nesting of calls from the host into Lua
    std::vector<ModuleLoader> moduleLoaders;
    Registry registry;

    // The thread Lua runs on now (a coroutine while one runs): where the host pushes and calls.
    lua_State* Thread() const { return watchdog->Running(); }
};

inline StateData& DataOf(lua_State* L) { return **static_cast<StateData**>(lua_getextraspace(L)); }

// Times the outermost call from the host into Lua; nested calls share its budget.
class CallScope {
public:
    explicit CallScope(StateData& state) : _state(state) {
        if (_state.callDepth++ == 0) _state.watchdog->Arm();
    }
    ~CallScope() {
        if (--_state.callDepth == 0) _state.watchdog->Disarm();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    StateData& _state;
};

// Restores the stack top when C++ code is done with the values it pushed.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : _lua(L), _top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(_lua, _top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* _lua;
    int _top;
};

// Lua frees a host object's box only after its finalizer ran, and the emergency collection Lua makes
// when the heap limit refuses an allocation runs no finalizers: dropped host objects would fill the
// heap and end the script with "not enough memory". A full collection once the heap nears its limit
// frees them in time; at most one per eighth of the limit allocated, so a heap that is really that
// full costs little. Raises: call it from a Lua C function or protected.
void CollectDroppedObjects(StateData& state, lua_State* L);

// Makes sure `slots` more values fit on the stack.
void ReserveStack(lua_State* L, int slots);

// An Error from the Lua error value on top of the stack (popped). `traced`: the value is the
// table MessageHandler made.
Error PopError(lua_State* L, int status, bool traced = false);

template <class F>
int ProtectedThunk(lua_State* L) noexcept {
    auto* body = static_cast<F*>(lua_touserdata(L, lua_gettop(L)));
    lua_pop(L, 1);
    return (*body)(L);
}

// Runs `body(L)` in protected mode with the top `nargs` values as its stack; it returns how many
// values it pushed, and `nresults` of them are kept. `body` must not throw and must keep no object
// with a destructor alive across a call that raises. Returns the Lua status; on failure the error
// value is left on the stack. (Pushing a light C function or light userdata never allocates, so
// the set-up cannot raise.) Metamethods written in Lua may run in here, so it counts as a call
// into Lua for the time budget.
template <class F>
int ProtectStatus(lua_State* L, int nargs, int nresults, F&& body) {
    using Body = std::remove_reference_t<F>;
    ReserveStack(L, 2);
    CallScope scope(DataOf(L));
    lua_pushcfunction(L, &ProtectedThunk<Body>);
    lua_insert(L, -(nargs + 1));
    lua_pushlightuserdata(L, const_cast<std::remove_const_t<Body>*>(&body));
    return lua_pcall(L, nargs + 1, nresults, 0);
}

// As ProtectStatus, throwing the Lua error as an Error.
template <class F>
void Protect(lua_State* L, int nargs, int nresults, F&& body) {
    if (int status = ProtectStatus(L, nargs, nresults, std::forward<F>(body)); status != LUA_OK)
        throw PopError(L, status);
}

template <class F>
void Protect(lua_State* L, F&& body) {
    Protect(L, 0, 0, std::forward<F>(body));
}

// Pushes `message` as a Lua error value, prefixed with the script position ("Stage:3: ") when
// `where`. Should that fail, the failure's own error value is left instead.
void PushErrorMessage(lua_State* L, std::string_view message, bool where) noexcept;

// The guard of every host function: runs the C++ part `body()` (which returns the number of
// results it pushed) and catches what it throws. Returns -1 with the error value pushed; the
// caller then returns lua_error(L) from a frame without C++ objects.
template <class F>
int Guard(lua_State* L, F&& body) noexcept {
    try {
        return body();
    } catch (const Error& error) {
        // An error that came out of Lua already names its position.
        PushErrorMessage(L, error.Message(), error.Traceback().empty());
    } catch (const std::exception& error) {
        PushErrorMessage(L, error.what(), true);
    } catch (...) {
        PushErrorMessage(L, "unknown C++ exception", true);
    }
    return -1;
}

// A registry reference to the value at `index`.
Ref MakeRef(StateData& state, lua_State* L, int index);
// Pushes the referenced value, which must belong to `state`.
void PushRef(StateData& state, lua_State* L, const Ref& ref);

// Pushes values from C++; host objects need their class registered.
void PushValues(StateData& state, lua_State* L, std::span<const Value> values);
Value ToValue(StateData& state, lua_State* L, int index);
std::vector<Value> ToValues(StateData& state, lua_State* L, int first, int count);
// The Lua type name of the value at `index`, or the class of a host object.
std::string TypeNameAt(lua_State* L, int index);

// Calls, from the host, the function below the top `nargs` values of L, with a traceback added to
// errors, which are thrown as Error. Returns how many results it left.
int CallFromHost(StateData& state, lua_State* L, int nargs);

}  // namespace Engine::Lua::detail
