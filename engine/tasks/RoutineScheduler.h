#pragma once
// Steps resumable routines once per frame (see Routine.h). The Host owns one, reached through
// Host::Current().Routines(), and calls Step in the update phase and StepEndOfFrame at the end of
// every frame. Routines are stepped in the order they were run.
//
// The scheduler owns every routine frame, so stopping a routine or killing them all destroys the
// suspended frames on the spot (their locals' destructors run) and nothing ever resumes into them.
// A routine that stops itself, or is killed while its body runs, ends at its next suspension.
#include "engine/tasks/Routine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    // Destroys every routine frame that is left.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the body at once, up to its first suspension. With an owner the routine is stopped as
    // soon as the owner is gone; an owner already gone runs nothing and yields a done handle.
    RoutineHandle Run(Routine routine, Weak<Trackable> owner = nullptr);
    // Ends the routine without resuming it. Harmless for a done handle. Routines waiting on it go
    // on at once.
    void Stop(const RoutineHandle& routine);
    // Ends every routine without resuming any; routines waiting on a killed one are killed too.
    void KillAll();
    // Routines that have not ended yet.
    size_t Count() const { return _live; }

    // Update phase: resumes the frame, time, condition and routine waits that are due.
    void Step(float deltaTime);
    // End of the frame: resumes the end-of-frame waits.
    void StepEndOfFrame();

private:
    friend class detail::RoutinePromise;

    template <class Ready>
    void RunPass(Ready&& ready);
    template <class Ready>
    bool IsDue(detail::RoutinePromise& promise, Ready& ready);
    void Resume(size_t slot);
    void Finish(size_t slot);
    void ResumeWaiters(const std::vector<std::shared_ptr<detail::RoutineState>>& waiters,
                       const detail::RoutineState& target);
    void Compact();

    std::vector<detail::RoutineFrame> _routines;  // empty slots are compacted after each pass
    size_t _live = 0;
    uint64_t _pass = 0;
};

}  // namespace Engine
