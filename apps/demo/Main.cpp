// A small tour of the engine: objects with components, eager tasks, tweens, deferred destruction
// and a scope that ends a timeline, drawn in a window when the machine has a display and on the
// headless surface otherwise. It prints what happens, frame by frame.
#include "apps/demo/Scenery.h"
#include "engine/app/Application.h"
#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/tasks/TaskScope.h"
#include "engine/tasks/Waits.h"
#include "engine/tasks/WhenAll.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"

#include <fmt/core.h>

#include <string>

namespace {

using namespace Engine;

// Weak, because Say also runs from OnDestroy, when the label may already be gone. Until main sets
// it, Say only prints.
Weak<Label> caption;

void Say(const std::string& text) {
    fmt::print("[{:6.2f}s frame {:4}] {}\n", Time::TimeSinceStart(), Time::FrameCount(), text);
    if (caption) caption->SetText(text);
}

// Walks its object to the right at a steady speed.
class Walker : public ComponentOf<Walker> {
public:
    float speed = 2;  // world units per second

protected:
    void Start() override { Say(Owner().Name() + " starts walking"); }
    void Update() override {
        Vec3 p = GetTransform().LocalPosition();
        // Scaling by the frame's time keeps the speed the same at any frame rate: at 2 units per
        // second a frame of 1/60 s moves the object by about 0.033.
        GetTransform().SetLocalPosition({p.x + speed * Time::DeltaTime(), p.y, p.z});
    }
    void OnDestroy() override { Say(Owner().Name() + " leaves the stage"); }
};

// Takes the name by value, so the coroutine keeps its own copy: the temporary string made from the
// caller's literal is gone long before the delay ends.
Task<> Wait(std::string who, int milliseconds) {
    co_await Delay(milliseconds);
    Say(who + " waited " + std::to_string(milliseconds) + " ms");
}

Task<> Timeline(GameObject& hero, GameObject& moon) {
    // The hero may be destroyed while the timeline is suspended, so after each co_await it is
    // reached through this weak reference and tested first.
    Weak<GameObject> weakHero(hero);
    Say("the timeline begins");
    std::vector<Task<>> pair;
    pair.push_back(Wait("the owl", 500));
    pair.push_back(Wait("the fox", 800));
    // Both waits are already running here, so this resumes after the longer one, at about 800 ms
    // and not 1300. At 2 units per second from x = -2.6 the hero is then near -1.
    co_await WhenAll(std::move(pair));
    if (weakHero) Say(fmt::format("both waited; the hero is at x = {:.2f}", weakHero->GetTransform().Position().x));
    // A hero that is gone ends the wait too; otherwise the condition could never become true and
    // the timeline would hang here. The walk from -2.6 past 1 takes about 1.8 s.
    co_await WaitUntil([&] { return !weakHero || weakHero->GetTransform().Position().x > 1; });
    Say("the hero passed the tree; the moon rises");
    Tween rise = Tweens::Position(moon.GetTransform(), {-1.4f, 2.6f, 0}, 1.5f, {.ease = Ease::OutBack});
    bool risen = co_await rise.WaitForCompletion();
    Say(fmt::format("the moon {} at y = {:.2f}", risen ? "stands" : "stopped", moon.GetTransform().Position().y));
    if (weakHero) Destroy(*weakHero);
    // The loop has no exit of its own: it runs until the task is cancelled, which main does
    // through the scope.
    for (int tick = 1;; ++tick) {
        co_await Delay(250);
        Say(fmt::format("the timeline ticks ({})", tick));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Engine::CommandLine app(
        {.description = "A short tour of the engine: a window when the machine has a display, headless otherwise.",
         .version = Engine::VersionLine("quill-demo")});
    double seconds = 5;
    std::string screenshot = "build/demo.png";
    bool headless = false, window = false;
    app.Add("--seconds", seconds, "seconds to run (virtual seconds headless)").PositiveFinite().ShowDefault();
    app.Add("--screenshot", screenshot, "PNG of the last frame (headless; empty for none)").ShowDefault();
    Engine::CommandOption headlessFlag =
        app.Flag("--headless", headless, "draw on the headless surface even when a display exists");
    app.Flag("--window", window, "open a window (fails without a display)").Excludes(headlessFlag);
    if (std::optional<int> status = app.Parse(argc, argv)) return *status;

    DisplayMode mode = headless ? DisplayMode::Headless : window ? DisplayMode::Window : DisplayMode::Auto;
    ApplicationOptions settings;
    settings.display.mode = mode;
    settings.display.title = "Quill demo";
    Application application(settings);
    Host& host = application.GetHost();
    Demo::Scenery scenery = Demo::BuildScenery(host.GetWorld());
    caption = scenery.caption;
    scenery.hero->AddComponent<Walker>();

    TaskScope level;
    Task<> timeline;
    {
        // The timeline belongs to the scope that is entered while it starts, so the call has to
        // stand inside this block; that is what lets level.Cancel() end it later.
        TaskScope::Enter in(level);
        timeline = Timeline(*scenery.hero, *scenery.moon);
    }
    int frames = static_cast<int>(seconds * 60);
    // The last 60 frames are kept for after the cancellation: 5 seconds make 300 frames, 240 with
    // the timeline and 60 without.
    application.Run(frames - 60);
    Say("ending the level scope");
    level.Cancel();
    Say(timeline.IsCanceled() ? "the timeline ended by cancellation" : "the timeline is still running");
    application.Run(60);
    // Auto may have given either kind of display, so the mode is asked of the display and not
    // taken from the flags.
    bool headlessRun = application.GetDisplay().Mode() == DisplayMode::Headless;
    if (headlessRun && !screenshot.empty() && application.GetDisplay().SaveScreenshot(screenshot))
        Say("wrote " + screenshot);
    fmt::print("done after {} frames\n", Time::FrameCount());
    return 0;
}
