#pragma once
// The running engine: one Host per run (tests make one per test). It owns the clock, the time
// state, the world of objects, the task scheduler, the routine scheduler and the tweens, and steps
// them frame by frame in a fixed phase order:
//   time advance → before-update handlers (input, scene loading) → Start and Update of components →
//   task continuations → routines → delayed calls → tweens → LateUpdate → render handlers →
//   end-of-frame routines → end-of-frame callbacks and deferred destruction.
#include "engine/core/ScopedCurrent.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class World;
class TaskScheduler;
class RoutineScheduler;
class TweenManager;

enum class FramePhase { BeforeUpdate, Update, LateUpdate, Render, EndOfFrame };

class Host {
public:
    explicit Host(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The newest host that still exists; Time reads its time state.
    static Host& Current();
    static bool Exists();

    World& GetWorld() { return *_world; }
    TimeState& GetTime() { return _time; }
    TaskScheduler& Tasks() { return *_tasks; }
    RoutineScheduler& Routines() { return *_routines; }
    // Routines that belong to the object that runs them, the way a component's own routines do:
    // stepped with the others, but beyond the reach of Routines().KillAll(). Run them with their
    // owner so they stop when it goes.
    RoutineScheduler& ObjectRoutines() { return *_objectRoutines; }
    TweenManager& Tweens() { return *_tweens; }

    // One frame.
    void Step();
    void StepFrames(int frames);
    // Frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Frames until `done` holds or `maxFrames` ran; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 100000);

    // A handler called once per frame in the phase, in the order added. The id removes it.
    using HandlerId = size_t;
    HandlerId AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(HandlerId id);

    // Application notifications, forwarded to the components that listen.
    void SetFocus(bool focused);
    void SetPause(bool paused);
    void Quit();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    struct Handler {
        HandlerId id;
        FramePhase phase;
        std::shared_ptr<std::function<void()>> call;  // shared: a running handler survives its removal
    };
    void RunHandlers(FramePhase phase);

    std::unique_ptr<Clock> _clock;
    TimeState _time;
    std::unique_ptr<World> _world;
    std::unique_ptr<TaskScheduler> _tasks;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<RoutineScheduler> _objectRoutines;
    std::unique_ptr<TweenManager> _tweens;
    std::vector<Handler> _handlers;
    HandlerId _nextHandlerId = 1;
    bool _quitRequested = false;
    bool _quitNotified = false;  // the world heard the application quit
    ScopedCurrent<Host> _current{*this};
    ScopedCurrent<TimeState> _currentTime{_time};
};

}  // namespace Engine
