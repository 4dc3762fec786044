// A small headless tour of the engine: objects with components, eager tasks on the virtual clock,
// tweens, deferred destruction and a scope that ends a timeline. It prints what happens, frame by frame.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/tasks/TaskScope.h"
#include "engine/tasks/Waits.h"
#include "engine/tasks/WhenAll.h"
#include "engine/tween/Tweens.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <string>

namespace {

using namespace Engine;

void Say(const std::string& text) {
    fmt::print("[{:6.2f}s frame {:4}] {}\n", Time::TimeSinceStart(), Time::FrameCount(), text);
}

// Walks its object to the right at a steady speed and says when it started.
class Walker : public ComponentOf<Walker> {
public:
    float speed = 2;  // world units per second

protected:
    void Start() override { Say(Owner().Name() + " starts walking"); }
    void Update() override {
        Vec3 p = GetTransform().LocalPosition();
        GetTransform().SetLocalPosition({p.x + speed * Time::DeltaTime(), p.y, p.z});
    }
    void OnDestroy() override { Say(Owner().Name() + " leaves the stage"); }
};

Task<> Wait(std::string who, int milliseconds) {
    co_await Delay(milliseconds);
    Say(who + " waited " + std::to_string(milliseconds) + " ms");
}

Task<> Timeline(GameObject& hero) {
    Weak<GameObject> weakHero(hero);
    Say("timeline begins");
    std::vector<Task<>> pair;
    pair.push_back(Wait("the owl", 500));
    pair.push_back(Wait("the fox", 800));
    co_await WhenAll(std::move(pair));
    if (weakHero)
        Say(fmt::format("both waited; {} stands at x = {:.2f}", weakHero->Name(), weakHero->GetTransform().Position().x));
    co_await WaitUntil([&] { return !weakHero || weakHero->GetTransform().Position().x > 3; });
    Say("the hero crossed x = 3; the moon rises");
    GameObject& moon = World::Current().CreateObject("moon");
    Tween rise = Tweens::LocalPosition(moon.GetTransform(), {0, 4, 0}, 1.0f, {.ease = Ease::OutBack});
    bool risen = co_await rise.WaitForCompletion();
    Say(fmt::format("the moon {} at y = {:.2f}", risen ? "stands" : "stopped", moon.GetTransform().Position().y));
    if (weakHero) Destroy(*weakHero);
    for (;;) {
        co_await Delay(250);
        Say("the timeline ticks");
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Steps the engine headless for a few seconds of virtual time and prints what happens."};
    double seconds = 4;
    app.add_option("--seconds", seconds, "virtual seconds to run")->check(CLI::PositiveNumber)->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    Host host;  // virtual clock: exactly 1/60 s per frame
    GameObject& hero = host.GetWorld().CreateObject("hero");
    hero.AddComponent<Walker>();

    TaskScope level;
    Task<> timeline;
    {
        TaskScope::Enter in(level);
        timeline = Timeline(hero);
    }
    host.StepSeconds(seconds - 1);
    Say("ending the level scope");
    level.Cancel();
    Say(timeline.IsCanceled() ? "the timeline ended by cancellation" : "the timeline is still running");
    host.StepSeconds(1);
    Say(fmt::format("done after {} frames", Time::FrameCount()));
    return 0;
}
