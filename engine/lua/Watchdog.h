#pragma once
// Stops a call from the host into Lua that runs past its time budget. An always-on count hook
// would slow every script, so the hook is armed only once a call has overrun: a thread sleeps until
// the running call's deadline (its start plus the budget) and, when it finds that call still
// running, sets the hook (lua_sethook may be called from another thread). A runaway call is therefore
// stopped at its budget plus the thread's wake-up latency. The hook raises an error at the next
// instruction and keeps raising on every instruction until the call has returned, so a script
// cannot catch its way out of the stop. Arming and disarming a call are atomic operations.
#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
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
    lua_State* Running() const { return _running; }

private:
    // The call word: the call's serial number times 4 plus its phase.
    enum Phase : uint64_t { IdlePhase = 0, ArmedPhase = 1, FiredPhase = 2 };
    static constexpr uint64_t kPhaseMask = 3;

    bool Enabled() const { return _budget.count() > 0; }

public:
    // Whether the running call has been stopped (its error is unwinding).
    bool Fired() const { return (_call.load() & kPhaseMask) == FiredPhase; }
    // The stop error's message, without the script position.
    const char* StopMessage() const { return _stopMessage.c_str(); }

private:
    void Watch();
    // With the lock held.
    void Fire(uint64_t call);
    void HookThread(lua_State* L);
    static void Hook(lua_State* L, lua_Debug* debug);
    // Raises the stop error (lua_error does not return).
    void Stop(lua_State* L, lua_Debug* debug);

    lua_State* const _main;
    const std::chrono::milliseconds _budget;
    const std::string _stopMessage;
    uint64_t _serial = 0;  // owned by the Lua thread
    std::atomic<uint64_t> _call{IdlePhase};
    // When the latest call began; stored before its call word, so it is never older than the call read.
    std::atomic<std::chrono::steady_clock::time_point> _started{};
    std::atomic<bool> _idle{false};
    std::mutex _mutex;  // guards _running against a concurrent Fire, and the wake-ups
    std::condition_variable _wake;
    bool _stopping = false;
    lua_State* _running;
    std::thread _thread;
};

}  // namespace Engine::Lua::detail
