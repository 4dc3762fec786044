// Templates read from content next to their baselines in the same run: reading a template file
// against parsing its JSON alone, and copying a template whose references the component registry
// remaps against the same tree whose component remaps them in its own RemapReferences. Prints each
// time as a ratio of its baseline.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"

#include "bench/TimesReporter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {

using Engine::GameObject;
using Engine::Weak;

struct RegisteredView : Engine::ComponentOf<RegisteredView> {
    float speed = 0;
    std::string title;
    Weak<GameObject> root;
    Weak<GameObject> next;
};

struct HandView : Engine::ComponentOf<HandView> {
    float speed = 0;
    std::string title;
    Weak<GameObject> root;
    Weak<GameObject> next;
    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(root);
        map.Remap(next);
    }
};

constexpr int children = 20;

// A root with `children` children, each with one view that points at the root and its neighbour.
std::string TemplateText() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < children; ++i) {
        nlohmann::json fields = {{"speed", i},
                                 {"title", "Item " + std::to_string(i)},
                                 {"root", "Root"},
                                 {"next", "Root/Item" + std::to_string((i + 1) % children)}};
        list.push_back({{"name", "Item" + std::to_string(i)},
                        {"transform", {{"position", {i, 0, 0}}}},
                        {"components", {{{"type", "RegisteredView"}, {"fields", fields}}}}});
    }
    return nlohmann::json{{"name", "Root"}, {"children", list}}.dump(2);
}

// The same tree built by code, with the hand-remapped view.
std::unique_ptr<GameObject> HandTree() {
    auto root = GameObject::CreateDetached("Root");
    std::vector<GameObject*> items;
    for (int i = 0; i < children; ++i)
        items.push_back(&Engine::World::Current().CreateObject("Item" + std::to_string(i), &root->GetTransform()));
    for (int i = 0; i < children; ++i) {
        auto& view = items[size_t(i)]->AddComponent<HandView>();
        view.speed = float(i);
        view.title = "Item " + std::to_string(i);
        view.root = root.get();
        view.next = items[size_t((i + 1) % children)];
    }
    return root;
}

void Register() {
    Engine::ComponentType<RegisteredView>("RegisteredView")
        .Field("speed", &RegisteredView::speed)
        .Field("title", &RegisteredView::title)
        .Ref("root", &RegisteredView::root)
        .Ref("next", &RegisteredView::next);
}

void ParseJsonOnly(benchmark::State& state) {
    std::string text = TemplateText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}

void ReadTemplate(benchmark::State& state) {
    Engine::Host host;
    Register();
    std::string text = TemplateText();
    for (auto _ : state) benchmark::DoNotOptimize(Engine::ReadTemplate(text, "bench.json"));
}

template <class MakeTree>
void Instantiate(benchmark::State& state, MakeTree makeTree) {
    Engine::Host host;
    Register();
    std::unique_ptr<GameObject> source = makeTree();
    Engine::World& world = host.GetWorld();
    for (auto _ : state) {
        GameObject& copy = world.Instantiate(*source);
        benchmark::DoNotOptimize(&copy);
        world.DestroyImmediate(copy);
    }
}

void InstantiateHandRemapped(benchmark::State& state) { Instantiate(state, HandTree); }
void InstantiateRegistryRemapped(benchmark::State& state) {
    Instantiate(state, [] { return std::move(Engine::ReadTemplate(TemplateText(), "bench.json").value); });
}

BENCHMARK(ParseJsonOnly);
BENCHMARK(ReadTemplate);
BENCHMARK(InstantiateHandRemapped);
BENCHMARK(InstantiateRegistryRemapped);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto [measured, baseline] : {std::pair{"ReadTemplate", "ParseJsonOnly"},
                                      std::pair{"InstantiateRegistryRemapped", "InstantiateHandRemapped"}})
        std::printf("%s / %s = %.2f\n", measured, baseline, reporter.Ratio(measured, baseline));
    benchmark::Shutdown();
}
