// Localized text lookups next to the plain map lookup and formatting they are built on, and a
// language change over many holders next to the same lookups called directly, in the same run.
#include "data/sheet/RSDAsset.h"
#include "data/texts/LocalizationData.h"
#include "data/texts/LocalizationService.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kestra::Localization;

// Shared by the service, the plain map and the id list, so every id has a row in both tables; the
// lookups below wrap at this count.
constexpr int Rows = 1000;

std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (int i = 0; i < Rows; ++i) ids.push_back(fmt::format("text_{}", i));
    return ids;
}

// Builds the sheet as JSON text in memory, one row per id with an English and a Vietnamese text,
// and hands the loaded asset to a new service. Register comes before Init because the asset names
// its row type only by a string.
std::unique_ptr<LocalizationService> Service() {
    LocalizationData::Register();
    Engine::Log::SetEnabled(false);
    std::string text = R"({"Localization": [)";
    // Doubled braces come out single, so row 7 reads "Collect {0} coins, number 7" and keeps its
    // placeholder for the lookup with a parameter. The comma goes before each row but the first,
    // which keeps the array valid JSON.
    for (int i = 0; i < Rows; ++i)
        text += fmt::format(R"({}{{"Id": "text_{}", "English": "Collect {{0}} coins, number {}", )"
                            R"("Vietnamese": "Xu {}"}})",
                            i ? "," : "", i, i, i);
    Kestra::Sheet::RSDAsset asset({.name = "bench",
                                   .sheets = {{"Localization", "Kestra.Localization.LocalizationData"}},
                                   .cachedJsonData = text + "]}"});
    asset.Init(nullptr, nullptr);
    return std::make_unique<LocalizationService>(asset);
}

std::map<std::string, std::string, std::less<>> PlainTable() {
    std::map<std::string, std::string, std::less<>> table;
    for (int i = 0; i < Rows; ++i) table[fmt::format("text_{}", i)] = fmt::format("Collect {{0}} coins, number {}", i);
    return table;
}

void BM_GetLocalizedString(benchmark::State& state) {
    auto service = Service();
    const auto ids = Ids();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->GetLocalizedString(ids[i]));
        // 389 shares no factor with 1000, so the index goes 0, 389, 778, 167 and so on, reaching
        // every row once before it repeats, without walking neighbouring keys in order.
        i = (i + 389) % Rows;
    }
}

void BM_MapFindBaseline(benchmark::State& state) {
    const auto table = PlainTable();
    const auto ids = Ids();
    size_t i = 0;
    for (auto _ : state) {
        // Copies the text into a new string, so the baseline pays for producing a string and not
        // just for the search. The result of find goes unchecked because Ids and PlainTable build
        // the same keys.
        benchmark::DoNotOptimize(std::string(table.find(ids[i])->second));
        i = (i + 389) % Rows;
    }
}

void BM_GetLocalizedStringWithParameter(benchmark::State& state) {
    auto service = Service();
    const auto ids = Ids();
    const FormatParameters parameters{5};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->GetLocalizedString(ids[i], parameters));
        i = (i + 389) % Rows;
    }
}

void BM_MapFindAndFormatBaseline(benchmark::State& state) {
    const auto table = PlainTable();
    const auto ids = Ids();
    size_t i = 0;
    for (auto _ : state) {
        // The pattern is known only at run time, so fmt::runtime is needed to get past the
        // compile-time format check. Row 7 gives "Collect 5 coins, number 7".
        benchmark::DoNotOptimize(fmt::format(fmt::runtime(table.find(ids[i])->second), 5));
        i = (i + 389) % Rows;
    }
}

// A holder that looks its text up again, as a label does.
struct Holder : ILocalizable {
    const LocalizationService* service = nullptr;
    std::string id, text;
    // Ignores the language it is passed and asks the service by id, so service must be set before
    // the first call.
    void OnLocalizing(SystemLanguage) override { text = service->GetLocalizedString(id); }
};

void BM_SetLanguage(benchmark::State& state) {
    auto service = Service();
    const auto ids = Ids();
    // Sized once and never grown, since growth would move holders that are already registered.
    std::vector<Holder> holders(size_t(state.range(0)));
    for (size_t i = 0; i < holders.size(); ++i) {
        holders[i].service = service.get();
        holders[i].id = ids[i % Rows];
        service->Register(holders[i]);
    }
    SystemLanguage language = SystemLanguage::English;
    for (auto _ : state) {
        // Flips before each call, so no iteration repeats the language set by the one before; the
        // first sets Vietnamese.
        language = language == SystemLanguage::English ? SystemLanguage::Vietnamese : SystemLanguage::English;
        service->SetLanguage(language);
    }
}

void BM_DirectRefreshBaseline(benchmark::State& state) {
    auto service = Service();
    const auto ids = Ids();
    std::vector<Holder> holders(size_t(state.range(0)));
    for (size_t i = 0; i < holders.size(); ++i) {
        holders[i].service = service.get();
        // These holders are not registered: the loop below calls them itself, with no language
        // change involved.
        holders[i].id = ids[i % Rows];
    }
    for (auto _ : state)
        for (Holder& holder : holders) holder.OnLocalizing(SystemLanguage::English);
}

}  // namespace

BENCHMARK(BM_GetLocalizedString);
BENCHMARK(BM_MapFindBaseline);
BENCHMARK(BM_GetLocalizedStringWithParameter);
BENCHMARK(BM_MapFindAndFormatBaseline);
BENCHMARK(BM_SetLanguage)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectRefreshBaseline)->Arg(200)->Unit(benchmark::kMicrosecond);
