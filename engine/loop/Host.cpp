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
namespace {
Host* current = nullptr;
}

Host::Host(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      world_(std::make_unique<World>()),
      tasks_(std::make_unique<TaskScheduler>()),
      routines_(std::make_unique<RoutineScheduler>()),
      objectRoutines_(std::make_unique<RoutineScheduler>()),
      tweens_(std::make_unique<TweenManager>()),
      previous_(current) {
    current = this;
}

Host::~Host() {
    // Objects go first (their OnDestroy may still stop tweens and routines), then everything that
    // could resume into them.
    world_.reset();
    tweens_.reset();
    objectRoutines_.reset();
    routines_.reset();
    tasks_.reset();
    current = previous_;
}

Host& Host::Current() {
    assert(current && "no Host exists");
    return *current;
}

bool Host::Exists() { return current != nullptr; }

void Host::Step() {
    time_.Advance(clock_->Advance());
    RunHandlers(FramePhase::BeforeUpdate);
    world_->RunStartAndUpdate();
    tasks_->Tick(time_.deltaTime, time_.unscaledDeltaTime, time_.frameCount);
    routines_->Step(time_.deltaTime);
    objectRoutines_->Step(time_.deltaTime);
    world_->RunDelayedCalls(time_.deltaTime);
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    RunHandlers(FramePhase::Update);
    world_->RunLateUpdate();
    RunHandlers(FramePhase::LateUpdate);
    RunHandlers(FramePhase::Render);
    routines_->StepEndOfFrame();
    objectRoutines_->StepEndOfFrame();
    world_->RunEndOfFrame();
    RunHandlers(FramePhase::EndOfFrame);
}

void Host::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Host::StepSeconds(double seconds) {
    double end = time_.realtime + seconds - 1e-9;
    while (time_.realtime < end) Step();
}

bool Host::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

Host::HandlerId Host::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    handlers_.push_back({nextHandlerId_, phase, std::make_shared<std::function<void()>>(std::move(handler))});
    return nextHandlerId_++;
}

void Host::RemovePhaseHandler(HandlerId id) {
    // Cleared in place: a handler may remove itself while the phase runs.
    for (Handler& h : handlers_)
        if (h.id == id) h.call.reset();
}

void Host::RunHandlers(FramePhase phase) {
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].phase != phase || !handlers_[i].call) continue;
        auto call = handlers_[i].call;  // the vector may grow while it runs
        try {
            (*call)();
        } catch (const std::exception& e) {
            Log::Error("Frame handler failed: {0}", e.what());
        }
    }
    std::erase_if(handlers_, [](const Handler& h) { return !h.call; });
}

void Host::SetFocus(bool focused) { world_->NotifyFocus(focused); }
void Host::SetPause(bool paused) { world_->NotifyPause(paused); }
void Host::Quit() {
    world_->NotifyQuit();
    quitRequested_ = true;
}

}  // namespace Engine
