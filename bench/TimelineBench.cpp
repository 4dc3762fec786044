// A Sequence of 1,000 immediate actions built and executed from a level script, next to the same
// timeline built and executed from C++ in the same run.
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "runtime/lua/LuaAdapters.h"
#include "runtime/lua/TimelineBindings.h"
#include "runtime/timeline/TimelineFactory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kActions = 1000;

// Without an audio kit every progress action warns once; the console must not be what is measured.
const bool quiet = [] {
    Engine::Log::SetEnabled(false);
    return true;
}();

void BM_SequenceFromLua(benchmark::State& state) {
    Engine::Host host;
    Quill::Lua::LuaEnvAdapter env({.callBudget = {}, .memoryLimit = 0});
    Quill::Lua::RegisterTimelineBindings(env.Environment());
    env.Global().Set("timelineFactory", std::make_shared<Quill::Timeline::TimelineFactory>());
    Engine::Lua::Function run = env.DoString(R"(
        return function(count)
          local tf = timelineFactory
          local seq = tf:Sequence()
          for i = 1, count do seq:Add(tf:DoChangeLevelProgress(i / count)) end
          seq:Execute(nil)
        end)",
                                             "Stage")[0]
                                    .AsFunction();
    for (auto _ : state) run.Call(kActions);
    state.SetItemsProcessed(state.iterations() * kActions);
}

void BM_SequenceFromCpp(benchmark::State& state) {
    Engine::Host host;
    Quill::Timeline::TimelineFactory factory;
    for (auto _ : state) {
        auto seq = factory.Sequence();
        for (int i = 1; i <= kActions; ++i) seq->Add(factory.DoChangeLevelProgress(float(i) / kActions));
        seq->Execute({}).Forget();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}

}  // namespace

BENCHMARK(BM_SequenceFromLua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SequenceFromCpp)->Unit(benchmark::kMicrosecond);
