// A stat's value after its base changes, with 10 modifiers, next to the same arithmetic in a plain
// loop; and a formula evaluated by muparser next to the same expression written in C++. Prints
// both ratios against the baselines measured in the same run.
#include "bench/TimesReporter.h"
#include "data/stats/Formula.h"
#include "data/stats/Stat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Kestra::Stats;

constexpr int kModifiers = 10;

struct PlainModifier {
    float value;
    StatModType type;
};

// PlainLoop and StatValueAfterChange both take this list, so they work on equal modifiers. The
// values run from 0.01 to 0.10, and i % 3 deals out the type values 0, 1 and 2 in turn: four
// modifiers get 0, three get 1 and three get 2.
std::vector<PlainModifier> PlainModifiers() {
    std::vector<PlainModifier> mods;
    for (int i = 0; i < kModifiers; ++i) mods.push_back({0.01f * float(i + 1), static_cast<StatModType>(i % 3)});
    return mods;
}

// The stat's rule, written out: the baseline.
[[gnu::noinline]] float PlainValue(const std::vector<PlainModifier>& mods, float base) {
    // Modifiers that are neither Flat nor PercentAdd are summed by sign, in two sums that each
    // become one factor. Two of them at 0.1 and 0.2 therefore give 1.3, not 1.1 * 1.2 = 1.32.
    float flat = 0, add = 0, positive = 0, negative = 0;
    for (const PlainModifier& mod : mods) {
        if (mod.type == StatModType::Flat)
            flat += mod.value;
        else if (mod.type == StatModType::PercentAdd)
            add += mod.value;
        else
            (mod.value >= 0 ? positive : negative) += mod.value;
    }
    // With base 10, flat 2, add 0.5, positive 0.2 and negative -0.1 this is 12 * 1.5 * 1.2 * 0.9 =
    // 19.44.
    float value = (base + flat) * (1 + add) * (1 + positive) * (1 + negative);
    return value < 0 ? 0 : value;
}

void PlainLoop(benchmark::State& state) {
    const auto mods = PlainModifiers();
    float base = 1;
    for (auto _ : state) {
        base += 1;
        benchmark::DoNotOptimize(PlainValue(mods, base));
    }
}

void StatValueAfterChange(benchmark::State& state) {
    Stat stat;
    // Attached before the loop, so the shared allocations stay out of the measured time.
    for (const PlainModifier& mod : PlainModifiers())
        stat.AddModifier(std::make_shared<StatModifier>(mod.value, mod.type, nullptr));
    float base = 1;
    for (auto _ : state) {
        base += 1;
        // Setting and reading are timed together, so the cost of recalculating counts whichever of
        // the two calls does it.
        stat.SetBaseValue(base);
        benchmark::DoNotOptimize(stat.Value());
    }
}

// Must stay the same expression as the text in FormulaExpression, or the ratio compares different
// work. For base 2 and tier 3 it gives 2 * 1.75 + 3 = 6.5.
[[gnu::noinline]] float NativeFormula(float base, int tier) { return base * (1 + 0.25f * float(tier)) + 3; }

void NativeExpression(benchmark::State& state) {
    float base = 1;
    for (auto _ : state) {
        base += 1;
        benchmark::DoNotOptimize(NativeFormula(base, 3));
    }
}

void FormulaExpression(benchmark::State& state) {
    // Built once outside the loop, so only Calculate is timed.
    const Formula formula("{0} * (1 + 0.25 * {1}) + 3");
    float base = 1;
    for (auto _ : state) {
        base += 1;
        benchmark::DoNotOptimize(formula.Calculate(base, 3));
    }
}

BENCHMARK(PlainLoop);
BENCHMARK(StatValueAfterChange);
BENCHMARK(NativeExpression);
BENCHMARK(FormulaExpression);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ratio looks results up by the names BENCHMARK registers, which are the function names;
    // renaming a benchmark means changing these strings too.
    std::printf("stat with %d modifiers / plain loop: %.2fx (goal: within 2x)\n", kModifiers,
                reporter.Ratio("StatValueAfterChange", "PlainLoop"));
    std::printf("muparser formula / C++ expression: %.2fx\n", reporter.Ratio("FormulaExpression", "NativeExpression"));
    benchmark::Shutdown();
}
