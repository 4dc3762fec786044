#include "engine/lua/Watchdog.h"

#include "engine/lua/State.h"

namespace Engine::Lua::detail {

Watchdog::Watchdog(lua_State* main, std::chrono::milliseconds budget)
    : _main(main),
      _budget(budget),
      _stopMessage("stopped: ran longer than " + std::to_string(budget.count()) + " ms without returning"),
      _running(main) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

void Watchdog::Arm() {
    if (!Enabled()) return;
    if (!_thread.joinable()) _thread = std::thread([this] { Watch(); });
    _started.store(std::chrono::steady_clock::now());
    _call.store(++_serial << 2 | ArmedPhase);
    // Pairs with Watch: either it sees this call before it sleeps, or it is idle and is woken.
    if (_idle.load()) {
        { std::lock_guard lock(_mutex); }
        _wake.notify_one();
    }
}

void Watchdog::Disarm() {
    if (!Enabled()) return;
    // A hook set after this (by a Fire that raced with the end of the call) clears itself.
    if ((_call.exchange(_serial << 2 | IdlePhase) & kPhaseMask) == FiredPhase) lua_sethook(_main, nullptr, 0, 0);
}

lua_State* Watchdog::Enter(lua_State* coroutine) noexcept {
    std::lock_guard lock(_mutex);
    lua_State* previous = _running;
    _running = coroutine;
    HookThread(coroutine);
    return previous;
}

void Watchdog::Leave(lua_State* previous) noexcept {
    std::lock_guard lock(_mutex);
    _running = previous;
    HookThread(previous);
}

void Watchdog::Watch() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        const uint64_t call = _call.load();
        if ((call & kPhaseMask) != ArmedPhase) {
            _idle.store(true);
            _wake.wait(lock, [&] { return _stopping || (_call.load() & kPhaseMask) == ArmedPhase; });
            _idle.store(false);
            continue;
        }
        // A later call's start gives a later deadline; Fire refuses a call that has ended.
        const auto deadline = _started.load() + _budget;
        if (std::chrono::steady_clock::now() >= deadline) {
            Fire(call);
            continue;
        }
        _wake.wait_until(lock, deadline, [&] { return _stopping; });
    }
}

void Watchdog::Fire(uint64_t call) {
    uint64_t expected = call;
    if (!_call.compare_exchange_strong(expected, (call & ~kPhaseMask) | FiredPhase)) return;
    HookThread(_main);
    if (_running != _main) HookThread(_running);
}

void Watchdog::HookThread(lua_State* L) {
    if (Fired()) lua_sethook(L, &Hook, LUA_MASKCOUNT, 1);
}

void Watchdog::Hook(lua_State* L, lua_Debug* debug) {
    Watchdog& watchdog = *DataOf(L).watchdog;
    if (watchdog.Fired()) return watchdog.Stop(L, debug);
    // Set for a call that has returned since, or for a coroutine that ran in one.
    lua_sethook(L, nullptr, 0, 0);
}

void Watchdog::Stop(lua_State* L, lua_Debug* debug) {
    lua_getinfo(L, "Sl", debug);
    lua_pushfstring(L, "%s:%d: %s", debug->short_src, debug->currentline, StopMessage());
    lua_error(L);
}

}  // namespace Engine::Lua::detail
