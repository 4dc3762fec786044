// Deserializing a localization-sized sheet into rows, next to parsing the same text with the JSON
// reader alone (the floor any deserializer pays), in the same run; and a lookup by id next to a
// plain map lookup.
#include "bench/SheetRows.h"
#include "data/sheet/RSDAsset.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <map>

namespace {

using namespace Kestra::Sheet;

using Bench::TextRow;

// The key is the sheet name that the descriptors in the benchmarks below ask for, so the two must
// change together.
std::string SheetText(int rows) { return R"({"Localization": )" + Bench::TextRows(rows) + "}"; }

void Register() { Bench::RegisterTextRow(); }

void BM_DeserializeSheet(benchmark::State& state) {
    Register();
    Engine::Log::SetEnabled(false);
    const std::string text = SheetText(int(state.range(0)));
    std::vector<RSDSheetDesc> sheets{{"Localization", "Bench.TextRow"}};
    RSDSerializerDefaultLit serializer;
    // The text, the descriptors and the serializer are made before the loop, so only the
    // deserializing is timed.
    for (auto _ : state) benchmark::DoNotOptimize(serializer.Deserialize(sheets, text, "bench"));
}

void BM_JsonParseBaseline(benchmark::State& state) {
    const std::string text = SheetText(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}

void BM_GetFromSheetById(benchmark::State& state) {
    Register();
    Engine::Log::SetEnabled(false);
    // The rows have the ids text_0 to text_999, so the lookups below must keep their index under
    // 1000.
    RSDAsset asset({.name = "bench", .sheets = {{"Localization", "Bench.TextRow"}}, .cachedJsonData = SheetText(1000)});
    asset.Init(nullptr, nullptr);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(asset.GetFromSheet<TextRow>(fmt::format("text_{}", i)));
        // 389 and 1000 share no factor, so the index goes 0, 389, 778, 167 and meets all 1000 ids
        // before one repeats.
        i = (i + 389) % 1000;
    }
}

void BM_MapLookupBaseline(benchmark::State& state) {
    std::map<std::string, std::shared_ptr<TextRow>, std::less<>> rows;
    for (int i = 0; i < 1000; ++i) rows[fmt::format("text_{}", i)] = std::make_shared<TextRow>();
    int i = 0;
    for (auto _ : state) {
        // The id is formatted inside the loop as in BM_GetFromSheetById, so both pay for it. Each
        // id asked for was inserted above, so find never returns end.
        benchmark::DoNotOptimize(rows.find(fmt::format("text_{}", i))->second);
        i = (i + 389) % 1000;
    }
}

}  // namespace

// The argument reaches the benchmark as state.range(0), the number of rows.
BENCHMARK(BM_DeserializeSheet)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParseBaseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetFromSheetById);
BENCHMARK(BM_MapLookupBaseline);
