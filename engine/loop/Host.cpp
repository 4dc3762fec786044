/*
 * Advances the engine one frame at a time. Step takes the elapsed seconds from the clock, turns
 * them into the frame's deltas in the time state, and passes those to the world, the schedulers
 * and the tweens, with the phase handlers run in between. The other stepping methods are loops
 * around Step that differ in when they stop. Handlers of all phases share one list, and removing
 * one only empties its entry, so the list can change while a phase walks it.
 */
#include "engine/loop/Host.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace Engine {
Host::Host(std::unique_ptr<Clock> clock)
    : _clock(std::move(clock)),
      _world(std::make_unique<World>()),
      _tasks(std::make_unique<TaskScheduler>()),
      _routines(std::make_unique<RoutineScheduler>()),
      _objectRoutines(std::make_unique<RoutineScheduler>()),
      _tweens(std::make_unique<TweenManager>()) {}

Host::~Host() {
    // Objects go first (their OnDestroy may still stop tweens and routines), then everything that
    // could resume into them.
    _world.reset();
    // Reset by hand because implicit destruction runs in reverse order of declaration, which would
    // leave the world until after the tweens, routines and tasks.
    _tweens.reset();
    _objectRoutines.reset();
    _routines.reset();
    _tasks.reset();
}

Host& Host::Current() {
    Host* current = ScopedCurrent<Host>::Get();
    assert(current && "no Host exists");
    return *current;
}

bool Host::Exists() { return ScopedCurrent<Host>::Get() != nullptr; }

void Host::Step() {
    // Must come first: the calls below read the deltas and frame count that this sets.
    _time.Advance(_clock->Advance());
    RunHandlers(FramePhase::BeforeUpdate);
    _world->RunStartAndUpdate();
    _tasks->Tick(_time.deltaTime, _time.unscaledDeltaTime, _time.frameCount);
    _routines->Step(_time.deltaTime);
    _objectRoutines->Step(_time.deltaTime);
    _world->RunDelayedCalls(_time.deltaTime);
    _tweens->Update(_time.deltaTime, _time.unscaledDeltaTime);
    RunHandlers(FramePhase::Update);
    _world->RunLateUpdate();
    RunHandlers(FramePhase::LateUpdate);
    RunHandlers(FramePhase::Render);
    _routines->StepEndOfFrame();
    _objectRoutines->StepEndOfFrame();
    _world->RunEndOfFrame();
    RunHandlers(FramePhase::EndOfFrame);
}

void Host::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Host::StepSeconds(double seconds) {
    // The small slack absorbs rounding in the summed time. Sixty steps of 1/60 may add up to just
    // under 1.0, and without it a 61st frame would run.
    double end = _time.realtime + seconds - 1e-9;
    while (_time.realtime < end) Step();
}

bool Host::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a condition that already holds runs no frame. The test
        // after the loop covers the last frame: with maxFrames 3, `done` is asked up to four
        // times.
        if (done()) return true;
        Step();
    }
    return done();
}

Host::HandlerId Host::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    _handlers.push_back({_nextHandlerId, phase, std::make_shared<std::function<void()>>(std::move(handler))});
    return _nextHandlerId++;
}

void Host::RemovePhaseHandler(HandlerId id) {
    // Cleared in place: a handler may remove itself while the phase runs.
    for (Handler& h : _handlers)
        if (h.id == id) h.call.reset();
}

void Host::RunHandlers(FramePhase phase) {
    // Indexed, with the size read again on each pass: a handler added to the running phase still
    // runs in this frame, and growth of the vector would invalidate an iterator.
    for (size_t i = 0; i < _handlers.size(); ++i) {
        if (_handlers[i].phase != phase || !_handlers[i].call) continue;
        auto call = _handlers[i].call;  // the vector may grow while it runs
        // A standard exception ends only the handler that threw it; the later ones still run.
        try {
            (*call)();
        } catch (const std::exception& e) {
            Log::Error("Frame handler failed: {0}", e.what());
        }
    }
    std::erase_if(_handlers, [](const Handler& h) { return !h.call; });
}

void Host::SetFocus(bool focused) { _world->NotifyFocus(focused); }
void Host::SetPause(bool paused) { _world->NotifyPause(paused); }
void Host::Quit() {
    if (_quitNotified) return;  // a window's close may come as its close and the system's quit
    // Set before the world is notified, so a component that calls Quit from its notification
    // returns at once instead of starting a second round.
    _quitNotified = true;
    _world->NotifyQuit();
    _quitRequested = true;
}

}  // namespace Engine
