#pragma once
// Stops a call from the host into Lua that runs past its time budget. An always-on count hook
// would slow every script, so the hook is armed only once a call has overrun: a thread sleeps
// until the running call's deadline and then sets the hook (lua_sethook may be called from
// another thread). The hook raises an error at the next instruction, and keeps raising on every
// instruction until the call has returned, so a script cannot catch its way out of the stop.
#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Engine::Lua::detail {

class Watchdog {
public:
    // A zero budget disables the watchdog.
    Watchdog(lua_State* main, std::chrono::milliseconds budget);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // An outermost call from the host into Lua begins and ends.
    void Arm();
    void Disarm();

    // The coroutine about to run (Enter returns the one it replaces) and the one running again
    // after it yielded or ended; the watchdog stops whichever runs.
    lua_State* Enter(lua_State* coroutine) noexcept;
    void Leave(lua_State* previous) noexcept;
    // Only the thread that runs Lua may ask.
    lua_State* Running() const { return running_; }

private:
    using Clock = std::chrono::steady_clock;

    bool Enabled() const { return budget_.count() > 0; }
    void Watch();
    void Fire();
    // With the lock held: gives `L` the stopping hook once the watchdog has fired.
    void HookThread(lua_State* L);
    static void Hook(lua_State* L, lua_Debug* debug);
    // Raises the stop error (lua_error does not return).
    void Stop(lua_State* L, lua_Debug* debug);

    lua_State* const main_;
    const std::chrono::milliseconds budget_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
    bool armed_ = false;
    bool idle_ = false;
    uint64_t serial_ = 0;
    Clock::time_point deadline_;
    lua_State* running_;
    std::atomic<bool> fired_{false};
};

}  // namespace Engine::Lua::detail
