/*
 * Records what a routine body awaits and decides whether it must suspend. An await passes through
 * Begin, then ReadyNow, and reaches OnSuspend only if ReadyNow returns false. An exception leaving
 * the body is logged and goes no further.
 */
#include "engine/tasks/Routine.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tasks/RoutineScheduler.h"

#include <exception>

namespace Engine::detail {

void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine failed: {0}", e.what());
    } catch (...) {
        Log::Error("Routine failed with an exception of an unknown type");
    }
}

void RoutinePromise::Begin(RoutineWaitKind kind) {
    wait = {std::move(kind), Time::FrameCount(), scheduler->_pass, 0};
}

bool RoutinePromise::ReadyNow() {
    if (ShouldStop()) return false;  // suspend, so that the scheduler can end it
    if (auto* until = std::get_if<WaitForCondition>(&wait.kind)) return until->condition();
    if (auto* other = std::get_if<RoutineHandle>(&wait.kind)) return other->IsDone();
    return false;
}

void RoutinePromise::OnSuspend() {
    // Lets the end of the awaited routine resume this one directly, without waiting for a step.
    if (auto* other = std::get_if<RoutineHandle>(&wait.kind); other && other->_state)
        other->_state->waiters.push_back(state);
}

}  // namespace Engine::detail
