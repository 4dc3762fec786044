// The cost of the Lua binding next to hand-written C API code, in the same run:
// - a host factory called from Lua that creates a small shared action, registered through the
//   binding vs. a hand-written lua_CFunction that allocates and returns the same object;
// - the time budget's watchdog armed (not firing) vs. no watchdog, on a mixed Lua loop and on
//   many short calls from the host.
#include "engine/lua/Class.h"
#include "engine/lua/Environment.h"
#include "engine/lua/State.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <new>

namespace {

using namespace std::chrono_literals;
using Engine::Lua::Environment;
using Engine::Lua::EnvironmentSettings;
using Engine::Lua::Function;

constexpr int kCallsPerRun = 1000;

struct SmallAction {
    double seconds = 0;
};

struct Factory {
    std::shared_ptr<SmallAction> Wait(double seconds) { return std::make_shared<SmallAction>(SmallAction{seconds}); }
};

// The hand-written equivalent: checks self, reads the argument, boxes a shared_ptr.
int RawWait(lua_State* L) {
    luaL_checkudata(L, 1, "RawFactory");
    const double seconds = luaL_checknumber(L, 2);
    void* memory = lua_newuserdata(L, sizeof(std::shared_ptr<SmallAction>));
    new (memory) std::shared_ptr<SmallAction>(std::make_shared<SmallAction>(SmallAction{seconds}));
    luaL_setmetatable(L, "RawAction");
    return 1;
}

int RawCollect(lua_State* L) {
    std::destroy_at(static_cast<std::shared_ptr<SmallAction>*>(lua_touserdata(L, 1)));
    return 0;
}

void InstallHandWritten(lua_State* L) {
    luaL_newmetatable(L, "RawAction");
    lua_pushcfunction(L, &RawCollect);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
    lua_newuserdata(L, 1);
    luaL_newmetatable(L, "RawFactory");
    lua_newtable(L);
    lua_pushcfunction(L, &RawWait);
    lua_setfield(L, -2, "Wait");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "raw");
}

// Lua 5.3 runs only a few finalizers per collector step, so objects made in a tight loop pile up;
// a full collection after each run keeps memory flat and counts their release.
Function Loop(Environment& env, const char* body, const char* after = "") {
    return env.Run(std::string("return function(n) for i = 1, n do ") + body + " end " + after + " end", "Bench")[0].AsFunction();
}

Function FactoryLoop(Environment& env, const char* object) {
    return Loop(env, (std::string("local action = ") + object + ":Wait(1.5)").c_str(), "collectgarbage()");
}

// No memory limit: the piling up above would otherwise hit it.
EnvironmentSettings Unlimited() { return EnvironmentSettings{.memoryLimit = 0}; }

void RunLoop(benchmark::State& state, const Function& loop, int count) {
    // The first runs grow the heap; keep that out of the comparison.
    for (int i = 0; i < 20; ++i) loop.Call(count);
    for (auto _ : state) loop.Call(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void FactoryThroughBinding(benchmark::State& state) {
    Environment env(Unlimited());
    Engine::Lua::Class<SmallAction>(env, "SmallAction");
    Engine::Lua::Class<Factory>(env, "Factory").Method("Wait", &Factory::Wait);
    env.SetGlobal("factory", std::make_shared<Factory>());
    RunLoop(state, FactoryLoop(env, "factory"), kCallsPerRun);
}
BENCHMARK(FactoryThroughBinding);

void FactoryHandWritten(benchmark::State& state) {
    Environment env(Unlimited());
    InstallHandWritten(env.State().L);
    RunLoop(state, FactoryLoop(env, "raw"), kCallsPerRun);
}
BENCHMARK(FactoryHandWritten);

// Arithmetic, tables, strings and Lua calls: what level scripts do between host calls.
constexpr const char* kMixed =
    "local t = {x = i, y = i * 0.5} "
    "local s = string.format('%d', i) .. 'a' "
    "local f = function(a, b) return a + b end "
    "t.z = f(t.x, t.y) + #s";

EnvironmentSettings Watched(bool watched) { return EnvironmentSettings{.callBudget = watched ? 2000ms : 0ms}; }

void MixedLoop(benchmark::State& state) {
    Environment env(Watched(state.range(0) != 0));
    RunLoop(state, Loop(env, kMixed), 10000);
}
BENCHMARK(MixedLoop)->ArgName("watchdog")->Arg(0)->Arg(1);

void ShortCalls(benchmark::State& state) {
    Environment env(Watched(state.range(0) != 0));
    Function noop = env.Run("return function() end", "Bench")[0].AsFunction();
    for (auto _ : state) noop.Call();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShortCalls)->ArgName("watchdog")->Arg(0)->Arg(1);

}  // namespace
