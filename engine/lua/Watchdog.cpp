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
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Watch(); });
    armed_ = true;
    ++serial_;
    deadline_ = Clock::now() + budget_;
    // A thread timing an earlier call sees this one when that deadline passes; only an idle
    // thread needs waking.
    if (idle_) wake_.notify_one();
}

void Watchdog::Disarm() {
    if (!Enabled()) return;
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    // Coroutines that got the hook clear it themselves when they next run (see Hook).
    if (fired_.exchange(false)) lua_sethook(main_, nullptr, 0, 0);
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
    while (!stopping_) {
        if (!armed_) {
            idle_ = true;
            wake_.wait(lock, [&] { return stopping_ || armed_; });
            idle_ = false;
            continue;
        }
        const uint64_t serial = serial_;
        const bool ended = wake_.wait_until(lock, deadline_, [&] { return stopping_ || !armed_ || serial_ != serial; });
        if (!ended) Fire();
    }
}

// Called with the lock held.
void Watchdog::Fire() {
    fired_ = true;
    armed_ = false;
    HookThread(main_);
    if (running_ != main_) HookThread(running_);
}

void Watchdog::HookThread(lua_State* L) {
    if (fired_) lua_sethook(L, &Hook, LUA_MASKCOUNT, 1);
}

void Watchdog::Hook(lua_State* L, lua_Debug* debug) {
    Watchdog& watchdog = *DataOf(L).watchdog;
    if (watchdog.fired_) return watchdog.Stop(L, debug);
    // A coroutine hooked during an earlier call that has since returned.
    lua_sethook(L, nullptr, 0, 0);
}

void Watchdog::Stop(lua_State* L, lua_Debug* debug) {
    lua_getinfo(L, "Sl", debug);
    lua_pushfstring(L, "%s:%d: stopped: ran longer than %d ms without returning", debug->short_src,
                    debug->currentline, static_cast<int>(budget_.count()));
    lua_error(L);
}

}  // namespace Engine::Lua::detail
