// A stress level: 500 skeletal actors spawned by a Lua script through the timeline factory, each
// patrolling between points of the stage (a MoveTo, a walk or run animation and a turn on every
// leg), with the camera following one of them, drawn headless at 540 x 960 and 1080 x 1920, as a
// draw list alone, or not at all. Logic (everything up to the render phase) and render (the render
// phase) are timed separately within each frame.
//
// The baseline, measured in the same run, is the same 500 skeletons animated and moved by a plain
// component, with no stage, actions or Lua; ratios to it are printed at the end. The full frame
// fill of bench-raster is the floor the render times compare with.
#include "bench/AllocationCounter.h"
#include "bench/FrameFill.h"
#include "bench/TimesReporter.h"
#include "engine/assets/ObjectReader.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/lua/Environment.h"
#include "engine/render/Camera2D.h"
#include "engine/app/Display.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "framework/services/InternalPoolService.h"
#include "game/fitting/CameraFit.h"
#include "runtime/actors/ActorTypes.h"
#include "runtime/actors/Cameraman2D.h"
#include "runtime/actors/SceneActor.h"
#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/SkeletalAnimator.h"
#include "runtime/actors/SkeletalGraphic.h"
#include "runtime/actors/Stage.h"
#include "runtime/actors/StageViewContainer.h"
#include "runtime/actors/IStageAssetLoader.h"
#include "runtime/lua/TimelineBindings.h"
#include "runtime/timeline/TimelineFactory.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr int kActors = 500;
constexpr int kPoints = 12;

// A small character: body, head, two arms and two legs, with a walk and a run cycle.
constexpr const char* kCharacter = R"({
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "y": 1 },
             { "name": "head", "parent": "body", "y": 0.8 },
             { "name": "armL", "parent": "body", "x": -0.35, "y": 0.5 }, { "name": "armR", "parent": "body", "x": 0.35, "y": 0.5 },
             { "name": "legL", "parent": "root", "x": -0.15, "y": 0.5 }, { "name": "legR", "parent": "root", "x": 0.15, "y": 0.5 } ],
  "slots": [ { "name": "legL", "bone": "legL", "attachment": "leg" }, { "name": "legR", "bone": "legR", "attachment": "leg" },
             { "name": "body", "bone": "body", "attachment": "body", "color": "4080c0" },
             { "name": "armL", "bone": "armL", "attachment": "arm" }, { "name": "armR", "bone": "armR", "attachment": "arm" },
             { "name": "head", "bone": "head", "attachment": "head", "color": "f0c090" } ],
  "skins": { "default": {
    "legL": { "leg": { "type": "rectangle", "width": 0.2, "height": 0.6, "y": -0.3 } },
    "legR": { "leg": { "type": "rectangle", "width": 0.2, "height": 0.6, "y": -0.3 } },
    "body": { "body": { "type": "roundedRectangle", "width": 0.7, "height": 1, "radius": 0.15 } },
    "armL": { "arm": { "type": "rectangle", "width": 0.15, "height": 0.5, "y": -0.25 } },
    "armR": { "arm": { "type": "rectangle", "width": 0.15, "height": 0.5, "y": -0.25 } },
    "head": { "head": { "type": "ellipse", "width": 0.6, "height": 0.6, "segments": 20 } } } },
  "animations": {
    "walk": { "bones": {
      "legL": { "rotate": [ { "time": 0, "value": 20 }, { "time": 0.5, "value": -20 }, { "time": 1, "value": 20 } ] },
      "legR": { "rotate": [ { "time": 0, "value": -20 }, { "time": 0.5, "value": 20 }, { "time": 1, "value": -20 } ] },
      "armL": { "rotate": [ { "time": 0, "value": -15 }, { "time": 0.5, "value": 15 }, { "time": 1, "value": -15 } ] },
      "armR": { "rotate": [ { "time": 0, "value": 15 }, { "time": 0.5, "value": -15 }, { "time": 1, "value": 15 } ] } } },
    "run": { "bones": {
      "legL": { "rotate": [ { "time": 0, "value": 40 }, { "time": 0.25, "value": -40 }, { "time": 0.5, "value": 40 } ] },
      "legR": { "rotate": [ { "time": 0, "value": -40 }, { "time": 0.25, "value": 40 }, { "time": 0.5, "value": -40 } ] },
      "body": { "translate": [ { "time": 0 }, { "time": 0.25, "y": 0.08 }, { "time": 0.5 } ] } } }
  }
})";

// Each actor patrols between two points; a leg takes 1 to 1.5 seconds.
constexpr const char* kLevel = R"(
local tf = timelineFactory
local function patrol(id, from, to, leg)
    local move = tf:MoveTo(stage, view.StageView, id, "P" .. to, 1 + (leg % 3) * 0.25)
    move:WhenComplete(function() patrol(id, to, from, leg + 1) end)
    tf:Sequence()
        :Add(tf:DoFlipFace(stage, id))
        :Add(tf:PlayAnimation(stage, id, leg % 2 == 0 and "walk" or "run", true))
        :Add(move)
        :Execute()
end
function PlayById(count)
    local spawn = tf:Sequence():Add(tf:SpawnStage("Stage", assetLoader, view))
    for i = 1, count do spawn:Add(tf:SpawnActor(stage, "A" .. i, "Character", assetLoader)) end
    spawn:Add(tf:FollowSingleActor(camera, stage, "A1", 0.5, 0, 1))
    spawn:Execute()
    for i = 1, count do patrol("A" .. i, i % 12, (i + 5) % 12, i) end
end
)";

std::shared_ptr<const SkeletonData> CharacterData() {
    static const auto data = ParseSkeletonJson(kCharacter, "bench-character").data;
    return data;
}

Vec3 PointPosition(int i) { return {-12.0f + 24.0f * float(i % 6) / 5, i < 6 ? -2.0f : 2.0f, 0}; }

class TemplateLoader final : public Quill::Lua::Stages::IStageAssetLoader {
public:
    void RequestTemplate(const std::string&) override {}
    Task<> ProcessRequests() override { return CompletedTask(); }
    const GameObject& GetTemplate(const std::string& id) const override { return *templates.at(id); }
    std::vector<std::string> TemplateIds() const override {
        std::vector<std::string> ids;
        for (const auto& [id, root] : templates) ids.push_back(id);
        return ids;
    }
    void Dispose() override { templates.clear(); }

    std::map<std::string, std::unique_ptr<GameObject>> templates;
};

void AddSkeleton(GameObject& object) {
    object.AddComponent<SkeletonAnimation>(SkeletonAnimationSettings{.data = CharacterData(), .animation = "walk"});
    object.AddComponent<SkeletonRenderer>();
}

std::unique_ptr<GameObject> CharacterTemplate() {
    auto character = GameObject::CreateDetached("Character");
    character->AddComponent<Quill::Actors::SceneActor>();
    AddSkeleton(*character);
    character->AddComponent<Quill::Actors::Skeletal::SkeletalGraphic>();
    character->AddComponent<Quill::Actors::Skeletal::SkeletalAnimator>();
    return character;
}

// A stage of kPoints points "P0".."P11" in two rows, read as a template.
std::unique_ptr<GameObject> StageTemplate() {
    std::string names, points;
    for (int i = 0; i < kPoints; ++i) {
        Vec3 p = PointPosition(i);
        names += fmt::format(R"({0}"Stage/Points/P{1}")", i ? "," : "", i);
        points += fmt::format(R"({0}{{"name": "P{1}", "transform": {{"position": [{2}, {3}, 0]}}}})", i ? "," : "", i,
                              p.x, p.y);
    }
    auto read = ReadTemplate(fmt::format(R"({{"name": "Stage",
        "components": [{{"type": "SceneStageView", "fields": {{"points": [{0}]}}}}],
        "children": [{{"name": "Points", "children": [{1}]}}]}})",
                                         names, points),
                             "bench-stage");
    if (!read.Ok()) throw std::runtime_error(read.error);
    return std::move(read.value);
}

// Times each frame's logic (start of the frame to the render phase) and render (the render phase).
class PhaseTimer {
public:
    explicit PhaseTimer(Host& host) {
        host.AddPhaseHandler(FramePhase::BeforeUpdate, [this] { _frameStart = Clock::now(); });
        // Added before the display's own render handler, so it marks the start of the render phase.
        host.AddPhaseHandler(FramePhase::Render, [this] { _renderStart = Clock::now(); });
        host.AddPhaseHandler(FramePhase::EndOfFrame, [this] {
            Clock::time_point end = Clock::now();
            _logic += std::chrono::duration<double, std::milli>(_renderStart - _frameStart).count();
            _render += std::chrono::duration<double, std::milli>(end - _renderStart).count();
        });
    }
    void Reset() { _logic = _render = 0; }
    double Logic() const { return _logic; }
    double Render() const { return _render; }

private:
    Clock::time_point _frameStart, _renderStart;
    double _logic = 0, _render = 0;
};

// The camera of the gameplay scene: lens, fitter and rig on one object.
GameObject& MakeCamera(World& world) {
    GameObject& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera2D>();
    auto& fit = camera.AddComponent<Game::CameraFit>();
    fit.SetConstraint(Game::Constraint::Portrait);
    fit.SetUnitsSize(12);
    camera.AddComponent<CameraRig2D>();
    return camera;
}

// How a run draws: pixels through the software surface, the draw list alone, or nothing.
enum class Drawing { Pixels, DrawList, LogicOnly };

struct FrameSetup {
    Drawing drawing = Drawing::Pixels;
    int width = 540, height = 960;
    int threads = DefaultRasterThreads();  // drawing the bands
};

DisplaySettings SettingsFor(FrameSetup screen) {
    DisplaySettings settings{.width = screen.width,
            .height = screen.height,
            .mode = screen.drawing == Drawing::Pixels ? DisplayMode::Headless : DisplayMode::Null,
            .title = "bench",
            .resizable = false,
            .fonts = {},
            .drawListWithoutPixels = screen.drawing == Drawing::DrawList,
            .raster = {}};
    settings.raster.threads = screen.threads;
    return settings;
}

struct LevelRun {
    explicit LevelRun(FrameSetup screen) : display(host, SettingsFor(screen)) {}

    Host host;
    PhaseTimer timer{host};
    Display display;
};

}  // namespace

namespace {

// The level as the gameplay scene runs it: five host globals, the script run as "Stage", its
// PlayById called; timed from the frame after the spawn on.
struct StageLevel : LevelRun {
    explicit StageLevel(FrameSetup screen) : LevelRun(screen) {
        Quill::Actors::RegisterActorTypes();
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        MakeCamera(host.GetWorld());
        loader->templates["Character"] = CharacterTemplate();
        loader->templates["Stage"] = StageTemplate();
        Quill::Lua::RegisterTimelineBindings(env);
        Quill::Lua::SetLevelGlobals(env, {stage, view, loader});
        env.Run(kLevel, "Stage");
        Clock::time_point start = Clock::now();
        env.GetGlobal("PlayById").AsFunction().Call(kActors);
        spawnMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!stage->HasActor("A" + std::to_string(kActors)))
            throw std::runtime_error("the level did not spawn its actors");
        host.StepFrames(60);
    }

    Kestra::Services::ServiceRegistration poolService;
    Lua::Environment env;
    std::shared_ptr<Quill::Actors::Stage> stage = std::make_shared<Quill::Actors::Stage>();
    std::shared_ptr<TemplateLoader> loader = std::make_shared<TemplateLoader>();
    std::shared_ptr<Quill::Lua::Stages::StageViewContainer> view =
        std::make_shared<Quill::Lua::Stages::StageViewContainer>();
    double spawnMilliseconds = 0;
};

// Walks between two points and back, turning and switching animation on every leg.
class Patrol : public ComponentOf<Patrol> {
public:
    Patrol(Vec3 from, Vec3 to, int leg) : _from(from), _to(to), _leg(leg) {}

protected:
    void Update() override {
        _elapsed += Time::DeltaTime();
        float duration = 1 + float(_leg % 3) * 0.25f;
        GetTransform().SetPosition(Lerp(_from, _to, std::min(1.0f, _elapsed / duration)));
        if (_elapsed < duration) return;
        std::swap(_from, _to);
        _elapsed = 0;
        ++_leg;
        Vec3 scale = GetTransform().LocalScale();
        GetTransform().SetLocalScale({-scale.x, scale.y, scale.z});
        Owner().GetComponent<SkeletonAnimation>()->GetAnimationState().SetAnimation(0, _leg % 2 ? "run" : "walk", true);
    }

private:
    Vec3 _from, _to;
    int _leg;
    float _elapsed = 0;
};

// The same skeletons doing the same, with no stage, actions or Lua.
struct BaselineLevel : LevelRun {
    explicit BaselineLevel(FrameSetup screen) : LevelRun(screen) {
        World& world = host.GetWorld();
        GameObject& camera = MakeCamera(world);
        for (int i = 1; i <= kActors; ++i) {
            GameObject& actor = world.CreateObject("A" + std::to_string(i));
            AddSkeleton(actor);
            actor.AddComponent<Patrol>(PointPosition(i % kPoints), PointPosition((i + 5) % kPoints), i);
            if (i == 1) camera.GetComponent<CameraRig2D>()->AddCameraTarget(actor.GetTransform(), {.duration = 0.5f});
        }
        host.StepFrames(60);
    }
};

template <class Level>
void Frames(benchmark::State& state, FrameSetup screen) {
    Level level(screen);
    level.timer.Reset();
    long allocations = Bench::allocations;
    for (auto _ : state) level.host.Step();
    using benchmark::Counter;
    state.counters["logic_ms"] = Counter(level.timer.Logic(), Counter::kAvgIterations);
    state.counters["render_ms"] = Counter(level.timer.Render(), Counter::kAvgIterations);
    state.counters["allocs/frame"] = Counter(double(Bench::allocations - allocations), Counter::kAvgIterations);
    if constexpr (std::is_same_v<Level, StageLevel>) state.counters["spawn500_ms"] = level.spawnMilliseconds;
}

// pixels: the software surface; draw_list: the draw lists are built but not rasterized (the share
// of the render phase that is not the rasterizer's); logic: nothing is drawn, so render_ms is only
// the UI layout.
const std::pair<const char*, FrameSetup> kScreens[] = {
    {"pixels_540x960", {Drawing::Pixels, 540, 960}},
    {"pixels_1080x1920", {Drawing::Pixels, 1080, 1920}},
    {"pixels_1080x1920_1_thread", {Drawing::Pixels, 1080, 1920, 1}},
    {"pixels_1080x1920_2_threads", {Drawing::Pixels, 1080, 1920, 2}},
    {"draw_list_540x960", {Drawing::DrawList, 540, 960}},
    {"draw_list_1080x1920", {Drawing::DrawList, 1080, 1920}},
    {"logic", {Drawing::LogicOnly, 540, 960}},
};

void RegisterBenchmarks() {
    for (const auto& [name, screen] : kScreens) {
        if (screen.drawing == Drawing::Pixels)
            benchmark::RegisterBenchmark((std::string("BM_FillFrameOnce/") + name).c_str(), Bench::FillFrames,
                                         screen.width, screen.height)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_BaselineFrame/") + name).c_str(), Frames<BaselineLevel>, screen)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
        benchmark::RegisterBenchmark((std::string("BM_StageFrame/") + name).c_str(), Frames<StageLevel>, screen)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
    }
}

// Prints the stage's logic and render times as ratios to the baseline's, and the goals.
class RatioReporter : public Bench::TimesReporter {
public:
    void Finalize() override {
        TimesReporter::Finalize();
        std::printf("\nStage against the baseline measured in this run (ms a frame, medians when repeated):\n");
        for (const auto& [name, screen] : kScreens) {
            std::string stage = std::string("BM_StageFrame/") + name + "/min_time:2.000",
                        baseline = std::string("BM_BaselineFrame/") + name + "/min_time:2.000";
            double logic = Counter(stage, "logic_ms"), render = Counter(stage, "render_ms");
            double baseLogic = Counter(baseline, "logic_ms"), baseRender = Counter(baseline, "render_ms");
            if (baseLogic <= 0 || baseRender <= 0) continue;
            std::printf("  %s:\n", name);
            std::printf("    logic   %.3f / %.3f = %.2f   (goal: within 2x)\n", logic, baseLogic, logic / baseLogic);
            std::printf("    render  %.3f / %.3f = %.2f\n", render, baseRender, render / baseRender);
            std::printf("    frame   %.3f   allocations a frame %.1f (baseline %.1f)\n", logic + render,
                        Counter(stage, "allocs/frame"), Counter(baseline, "allocs/frame"));
            if (double fill = Time(std::string("BM_FillFrameOnce/") + name); fill > 0)
                std::printf("    frame / full-frame fill %.1f   (goal at 540x960: under 20)\n", (logic + render) / fill);
        }
        // The rasterizer's share of the render phase is what pixels add to building the draw list.
        auto raster = [&](const char* name) {
            return Counter(std::string("BM_StageFrame/") + name + "/min_time:2.000", "render_ms") -
                   Counter("BM_StageFrame/draw_list_1080x1920/min_time:2.000", "render_ms");
        };
        double one = raster("pixels_1080x1920_1_thread"), two = raster("pixels_1080x1920_2_threads");
        if (one > 0 && two > 0)
            std::printf("\nRasterizing at 1080x1920: one thread %.3f ms, two %.3f ms: %.2fx   (goal: at least 1.6x)\n",
                        one, two, one / two);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    RegisterBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
