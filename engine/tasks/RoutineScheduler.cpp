/*
 * Keeps routine frames in the slots of one vector and moves them on in passes. Run fills a slot
 * and resumes the body at once; Step and StepEndOfFrame hand their own due test to RunPass, which
 * resumes or finishes what is ready. Finish empties the slot of an ended routine, then resumes
 * those waiting on it. Compact closes the gaps at the end of a pass.
 */
#include "engine/tasks/RoutineScheduler.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

// Frame deltas are floats; their sum may land a hair short of a whole number of frames.
constexpr double kSecondsTolerance = 1e-6;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool DueInUpdate(detail::RoutineWait& wait, int64_t frame, float deltaTime) {
    // A wait begun in frame 7 is skipped by a step of frame 7, whose delta is not counted. From
    // frame 8 on, a wait of 0.5 seconds stepped by 0.25 reaches 0.25, then 0.5, and is due on the
    // second step.
    if (wait.frame >= frame) return false;
    return std::visit(Overloaded{
                          [](WaitForNextFrame&) { return true; },
                          [&](WaitForSeconds& w) {
                              wait.elapsed += deltaTime;
                              return wait.elapsed + kSecondsTolerance >= w.seconds;
                          },
                          [](WaitForEndOfFrame&) { return false; },
                          [](WaitForCondition& w) { return w.condition(); },
                          [](RoutineHandle& h) { return h.IsDone(); },
                      },
                      wait.kind);
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // Destructors of killed locals may run new routines; those go too.
    while (_live > 0) KillAll();
}

RoutineHandle RoutineScheduler::Run(Routine routine, Weak<Trackable> owner) {
    if (!routine.IsValid()) throw std::invalid_argument("Run of an empty routine");
    if (owner.Expired()) return {};
    detail::RoutineFrame frame = std::move(routine._frame);
    detail::RoutinePromise& promise = frame.Promise();
    promise.owner = std::move(owner);
    promise.scheduler = this;
    std::shared_ptr<detail::RoutineState> state = promise.state;
    // Set before the body runs: Stop and Resume find the routine by this slot, even when it ends
    // in its first run.
    state->slot = _routines.size();
    _routines.push_back(std::move(frame));
    ++_live;
    Resume(state->slot);
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    std::shared_ptr<detail::RoutineState> state = routine._state;  // the handle may live in the frame
    if (!state || state->done || state->slot >= _routines.size()) return;
    detail::RoutineFrame& frame = _routines[state->slot];
    if (!frame || frame.Promise().state != state) return;  // a routine of another scheduler
    if (frame.Promise().running) {
        frame.Promise().stopRequested = true;
        return;
    }
    Finish(state->slot);
}

void RoutineScheduler::KillAll() {
    // Marked first, so that no waiter of a killed routine goes on.
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i)
        if (_routines[i]) _routines[i].Promise().stopRequested = true;
    for (size_t i = 0; i < count; ++i)
        if (_routines[i] && !_routines[i].Promise().running) Finish(i);
}

void RoutineScheduler::Step(float deltaTime) {
    int64_t frame = Time::FrameCount();
    RunPass([&](detail::RoutineWait& wait) { return DueInUpdate(wait, frame, deltaTime); });
}

void RoutineScheduler::StepEndOfFrame() {
    RunPass([this](detail::RoutineWait& wait) {
        // A wait begun in update pass 5 is due in end-of-frame pass 6; one begun during pass 6 is
        // not, and stays for the next end-of-frame pass.
        return std::holds_alternative<WaitForEndOfFrame>(wait.kind) && wait.pass < _pass;
    });
}

template <class Ready>
void RoutineScheduler::RunPass(Ready&& ready) {
    ++_pass;
    // Routines run during the pass are first stepped by the next one.
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_routines[i]) continue;
        detail::RoutinePromise& promise = _routines[i].Promise();
        if (!promise.ShouldStop() && !IsDue(promise, ready)) continue;
        if (promise.ShouldStop())
            Finish(i);
        else
            Resume(i);
    }
    Compact();
}

template <class Ready>
bool RoutineScheduler::IsDue(detail::RoutinePromise& promise, Ready& ready) {
    // A condition is the routine's own code: stopping the routine from inside it ends the routine
    // afterwards, as from its body.
    promise.running = true;
    bool due = false;
    try {
        due = ready(promise.wait);
    } catch (...) {
        promise.unhandled_exception();
        // The result stays false here, so RunPass skips the routine now and a later pass finds the
        // mark and finishes it.
        promise.stopRequested = true;
    }
    promise.running = false;
    return due;
}

void RoutineScheduler::Resume(size_t slot) {
    // The handle is copied because a body that runs another routine can make _routines reallocate;
    // the coroutine frame itself stays where it is.
    std::coroutine_handle<detail::RoutinePromise> handle = _routines[slot].Handle();
    detail::RoutinePromise& promise = handle.promise();
    promise.running = true;
    handle.resume();
    promise.running = false;
    if (handle.done() || promise.ShouldStop()) Finish(promise.state->slot);
}

void RoutineScheduler::Finish(size_t slot) {
    // Moving the frame out empties the slot but keeps the vector's length, so a pass in progress
    // keeps its indices.
    detail::RoutineFrame frame = std::move(_routines[slot]);
    --_live;
    // Shared here because Reset destroys the promise and its reference. The state is marked done
    // before that, so destructors of the body's locals already see the routine as ended, and a
    // Stop from them returns early.
    std::shared_ptr<detail::RoutineState> state = frame.Promise().state;
    state->done = true;
    state->slot = SIZE_MAX;
    std::vector<std::shared_ptr<detail::RoutineState>> waiters = std::move(state->waiters);
    frame.Reset();
    ResumeWaiters(waiters, *state);
}

void RoutineScheduler::ResumeWaiters(const std::vector<std::shared_ptr<detail::RoutineState>>& waiters,
                                     const detail::RoutineState& target) {
    for (const std::shared_ptr<detail::RoutineState>& waiter : waiters) {
        if (waiter->slot >= _routines.size() || !_routines[waiter->slot]) continue;
        detail::RoutinePromise& promise = _routines[waiter->slot].Promise();
        // Routines of another scheduler see the target done on their next step.
        if (promise.state != waiter || promise.running || promise.ShouldStop()) continue;
        auto* awaited = std::get_if<RoutineHandle>(&promise.wait.kind);
        // The waiter may have gone on to another wait; it is resumed only if it still awaits this
        // target.
        if (awaited && awaited->_state.get() == &target) Resume(waiter->slot);
    }
}

void RoutineScheduler::Compact() {
    if (_routines.size() == _live) return;
    std::erase_if(_routines, [](const detail::RoutineFrame& frame) { return !frame; });
    // Erasing shifts later frames down, so each state has to learn its new index.
    for (size_t i = 0; i < _routines.size(); ++i) _routines[i].Promise().state->slot = i;
}

}  // namespace Engine
