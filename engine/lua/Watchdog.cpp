#include "engine/lua/Watchdog.h"

#include "engine/lua/State.h"

namespace Engine::Lua::detail {

Watchdog::Watchdog(lua_State* main, std::chrono::milliseconds budget)
    : main_(main), budget_(budget), running_(main) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Watchdog::Arm() {
    if (!Enabled()) return;
    if (!thread_.joinable()) thread_ = std::thread([this] { Watch(); });
    call_.store(++serial_ << 2 | kArmed);
    // Pairs with Watch: either it sees this call before it sleeps, or it is idle and is woken.
    if (idle_.load()) {
        { std::lock_guard lock(mutex_); }
        wake_.notify_one();
    }
}

void Watchdog::Disarm() {
    if (!Enabled()) return;
    // A hook set after this (by a Fire that raced with the end of the call) clears itself.
    if ((call_.exchange(serial_ << 2 | kIdle) & kPhaseMask) == kFired) lua_sethook(main_, nullptr, 0, 0);
}

lua_State* Watchdog::Enter(lua_State* coroutine) noexcept {
    std::lock_guard lock(mutex_);
    lua_State* previous = running_;
    running_ = coroutine;
    HookThread(coroutine);
    return previous;
}

void Watchdog::Leave(lua_State* previous) noexcept {
    std::lock_guard lock(mutex_);
    running_ = previous;
    HookThread(previous);
}

void Watchdog::Watch() {
    std::unique_lock lock(mutex_);
    uint64_t seen = kIdle;
    while (!stopping_) {
        const uint64_t call = call_.load();
        if ((call & kPhaseMask) != kArmed) {
            idle_.store(true);
            wake_.wait(lock, [&] { return stopping_ || (call_.load() & kPhaseMask) == kArmed; });
            idle_.store(false);
            continue;
        }
        // Still the call seen a whole budget ago: it has overrun.
        if (call == seen) {
            Fire(call);
            continue;
        }
        seen = call;
        wake_.wait_until(lock, std::chrono::steady_clock::now() + budget_, [&] { return stopping_; });
    }
}

void Watchdog::Fire(uint64_t call) {
    uint64_t expected = call;
    if (!call_.compare_exchange_strong(expected, (call & ~kPhaseMask) | kFired)) return;
    HookThread(main_);
    if (running_ != main_) HookThread(running_);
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
    lua_pushfstring(L, "%s:%d: stopped: ran longer than %d ms without returning", debug->short_src,
                    debug->currentline, static_cast<int>(budget_.count()));
    lua_error(L);
}

}  // namespace Engine::Lua::detail
