// The shop's ball panel holding 500 items, scrolled by one screen (its viewport's height) each
// frame, drawn headless at 540 x 960. Timed with the render phase (a whole frame) and without it
// (the scroll and the rebinding of the pages alone), next to a frame of the same shop that does
// not scroll. Goals: under 2 ms a scrolled frame beyond the still one, no allocation once warm.
#include "bench/AllocationCounter.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/app/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/shop/ShopCells.h"
#include "game/shop/ShopResources.h"
#include "game/shop/ShopTypes.h"
#include "game/shop/ShopView.h"

#include "bench/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using namespace Engine;

class ScenePresenter : public ComponentOf<ScenePresenter, Kestra::UI::BaseScenePresenter<>> {};

// The shop open on the ball panel, which holds 500 items.
struct Shop {
    Shop() {
        Log::SetEnabled(false);
        RegisterEngineComponents();
        Game::RegisterShopTypes();
        resources.ballReference = "ShopBalls";
        Task<> load = resources.Init();
        host.StepUntil([&] { return load.IsCompleted(); }, 600);
        shopTemplate = catalog.LoadAsync<GameObject>("ShopView");
        host.StepUntil([&] { return shopTemplate.IsDone(); }, 600);
        if (!resources.BallItems() || !shopTemplate.Result())
            throw std::runtime_error("run from the repository root: the shop content did not load");
        host.GetWorld().Instantiate(*shopTemplate.Result(), &root.GetTransform());
        presenter = std::make_unique<Game::Views::ShopPresenter>(scenePresenter, root.GetTransform());
        presenter->Inititalize();
        auto items = std::make_shared<Game::ShopItemList>();
        for (int i = 0; i < 500; ++i) items->push_back(resources.BallItems()->at(i % resources.BallItems()->size()));
        panel = presenter->View()->Panel1();
        panel->LoadData(items);
        presenter->ShowSkin();
        host.StepFrames(1);
        list = panel->Scroller();
        screen = list->Owner().GetComponent<RectTransform>()->Size().y;
    }

    // One screen further, back to the top after the end.
    void ScrollOneScreen() {
        float next = list->ScrollPosition() + screen;
        list->SetScrollPosition(next > list->MaxScroll() ? 0 : next);
    }

    Host host;
    Display display{host, {.width = 540, .height = 960, .mode = DisplayMode::Headless, .title = "bench",
                           .resizable = false, .fonts = {}, .raster = {}}};
    AssetCatalog catalog{{.root = "content"}};
    GameObject& root = host.GetWorld().CreateObject("ShopScene");
    ScenePresenter& scenePresenter = root.AddComponent<ScenePresenter>();
    Game::ShopResources& resources = host.GetWorld().CreateObject("ShopResources").AddComponent<Game::ShopResources>();
    AssetHandle<GameObject> shopTemplate;
    std::unique_ptr<Game::Views::ShopPresenter> presenter;
    Game::Views::ShopPanel* panel = nullptr;
    ScrollList* list = nullptr;
    float screen = 0;
};

// Scrolls through the whole list once, so every spare page and buffer exists before timing.
void WarmUp(Shop& shop) {
    for (int i = 0; i < 2 * 500 * 782 / 1420; ++i) {
        shop.ScrollOneScreen();
        shop.host.StepFrames(1);
    }
}

void Report(benchmark::State& state, long before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void StillFrame(benchmark::State& state) {
    Shop shop;
    WarmUp(shop);
    long before = Bench::allocations.load();
    for (auto _ : state) shop.host.StepFrames(1);
    Report(state, before);
}

void ScrolledFrame(benchmark::State& state) {
    Shop shop;
    WarmUp(shop);
    long before = Bench::allocations.load();
    for (auto _ : state) {
        shop.ScrollOneScreen();
        shop.host.StepFrames(1);
    }
    Report(state, before);
}

void ScrollAlone(benchmark::State& state) {
    Shop shop;
    WarmUp(shop);
    long before = Bench::allocations.load();
    for (auto _ : state) shop.ScrollOneScreen();
    Report(state, before);
}

BENCHMARK(StillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrolledFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& times = reporter.Times();
    auto still = times.find("StillFrame"), scrolled = times.find("ScrolledFrame");
    if (still != times.end() && scrolled != times.end())
        std::printf("scrolling costs %.3f ms a frame beyond a still frame (goal under 2)\n",
                    (scrolled->second - still->second) / 1000);
    std::printf("scrolled frame / still frame: %.2fx\n", reporter.Ratio("ScrolledFrame", "StillFrame"));
    benchmark::Shutdown();
}
