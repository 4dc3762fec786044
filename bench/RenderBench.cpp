// A headless 540 x 960 frame of a busy scene: 200 sprites (a tenth of them turning), 20 labels and
// 2 canvases (a HUD with a top bar, and a dialog panel). Reports the time of a whole frame, of the same frame without
// pixels (null renderer), and of rasterizing the finished draw list alone, as ratios to the last one measured in this
// run; and text layouts a frame, which must be zero while no label changes.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/render/Camera2D.h"
#include "engine/app/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include "bench/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Engine;

// A soft round sprite with an opaque core.
std::shared_ptr<const Sprite> BallSprite() {
    auto texture = Texture::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
            texture->SetPixel(x, y, {1, 1 - d * 0.5f, 0.6f, std::clamp(1.5f - d * 1.5f, 0.0f, 1.0f)});
        }
    return Sprite::Create(texture, 133);  // 48 pixels across on this screen
}

class Turner : public ComponentOf<Turner> {
protected:
    void Update() override { GetTransform().SetLocalRotation(GetTransform().LocalRotation() + 1); }
};

GameObject& Canvas(World& world, const std::string& name, int order) {
    auto& object = world.CreateObject(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<Engine::Canvas>().SetSortingOrder(order);
    auto& scaler = object.AddComponent<CanvasScaler>();
    scaler.SetMode(ScaleMode::ScaleWithScreenSize);
    return object;
}

Image& AddPanel(World& world, GameObject& canvas, Vec2 centre, Vec2 size, Color color) {
    auto& object = world.CreateObject("panel", &canvas.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Label& AddLabel(World& world, GameObject& canvas, Vec2 centre, int index) {
    auto& object = world.CreateObject("label", &canvas.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta({800, 60});
    rect.SetAnchoredPosition(centre);
    auto& label = object.AddComponent<Label>();
    label.SetFontSize(40);
    label.SetColor({0.1f, 0.1f, 0.2f, 1});
    label.SetText("Level " + std::to_string(index + 1) + ": <b>the quick</b> brown <color=#C03010>fox</color>");
    return label;
}

struct Scene {
    // Without pixels the passes still build the draw list, so that the figure is theirs.
    explicit Scene(DisplayMode mode)
        : display(host, {.width = 540,
                         .height = 960,
                         .mode = mode,
                         .title = "bench",
                         .resizable = false,
                         .fonts = {},
                         .drawListWithoutPixels = true,
                         .raster = {}}) {
        World& world = host.GetWorld();
        world.CreateObject("camera").AddComponent<Camera2D>().SetOrthographicSize(4.8f);
        auto sprite = BallSprite();
        for (int i = 0; i < 200; ++i) {
            auto& object = world.CreateObject("sprite");
            object.GetTransform().SetPosition({-2.4f + (i % 10) * 0.53f, -4.5f + (i / 10) * 0.47f, 0});
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(sprite);
            renderer.SetSortingOrder(i % 7);
            if (i % 10 == 0) object.AddComponent<Turner>();
        }
        auto& hud = Canvas(world, "hud", 0);
        AddPanel(world, hud, {0, 880}, {1080, 160}, {0.95f, 0.95f, 1, 1});
        for (int i = 0; i < 10; ++i) labels.push_back(&AddLabel(world, hud, {0, 880.0f - i * 90}, i));
        auto& dialog = Canvas(world, "dialog", 1);
        AddPanel(world, dialog, {0, -450}, {900, 900}, {1, 0.98f, 0.9f, 1});
        for (int i = 0; i < 10; ++i) labels.push_back(&AddLabel(world, dialog, {0, -100.0f - i * 80}, i + 10));
        host.StepFrames(3);  // warm: textures uploaded, glyphs rasterized, text laid out
    }

    Host host;
    Display display;
    std::vector<Label*> labels;
};

void Frames(benchmark::State& state, DisplayMode mode) {
    Scene scene(mode);
    uint64_t layouts = TextLayout::BuildCount();
    for (auto _ : state) scene.host.Step();
    state.counters["layouts/frame"] =
        benchmark::Counter(static_cast<double>(TextLayout::BuildCount() - layouts), benchmark::Counter::kAvgIterations);
    state.counters["draw commands"] = static_cast<double>(scene.display.LastFrame().Commands().size());
}

void BM_Frame(benchmark::State& state) { Frames(state, DisplayMode::Headless); }
void BM_FrameWithoutPixels(benchmark::State& state) { Frames(state, DisplayMode::Null); }

// The baseline: the software rasterizer drawing the finished frame's draw list, nothing else.
void BM_RasterizeOnly(benchmark::State& state) {
    Scene scene(DisplayMode::Headless);
    const DrawList& frame = scene.display.LastFrame();
    for (auto _ : state) scene.display.Backend().Render(frame);
}

// A speech bubble typing: one label gains a character every frame.
void BM_FrameWhileTyping(benchmark::State& state) {
    Scene scene(DisplayMode::Headless);
    uint64_t layouts = TextLayout::BuildCount();
    int typed = 0;
    for (auto _ : state) {
        if (++typed % 40 == 0) scene.labels[0]->SetText("");
        scene.labels[0]->AppendText("a");
        scene.host.Step();
    }
    state.counters["layouts/frame"] =
        benchmark::Counter(static_cast<double>(TextLayout::BuildCount() - layouts), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_RasterizeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWhileTyping)->Unit(benchmark::kMillisecond);

// Prints every benchmark's time as a ratio to the rasterizer alone.
class RatioReporter : public Bench::TimesReporter {
public:
    void Finalize() override {
        TimesReporter::Finalize();
        auto baseline = Times().find("BM_RasterizeOnly");
        if (baseline == Times().end() || baseline->second <= 0) return;
        std::printf("\nRatios to BM_RasterizeOnly (%.3f ms):\n", baseline->second);
        for (const auto& [name, time] : Times()) std::printf("  %-24s %.2f\n", name.c_str(), time / baseline->second);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
