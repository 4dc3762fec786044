#pragma once
// Resumes the waits that depend on frames: the next frame, a predicate tested once per frame, a
// delay of scaled or unscaled time. Continuations resume in the frame loop's update phase.
// Owned by the Host; its root scope holds every task not started inside a narrower TaskScope.
// The waits of Waits.h park on the newest scheduler that still exists.
#include "engine/core/ScopedCurrent.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/WaitNode.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace Engine {

struct FrameTick {
    float deltaTime;
    float unscaledDeltaTime;
    int64_t frame;
};

class TaskScheduler;

namespace detail {
// A wait that the scheduler tests once per frame.
struct PollNode : WaitNode {
    CancellationToken token;
    TaskScheduler* scheduler = nullptr;  // while listed
    size_t index = SIZE_MAX;                   // slot in the scheduler's list
    std::exception_ptr error;  // a predicate that threw

    virtual bool Ready(const FrameTick& tick) = 0;
    void Detach() override;

protected:
    ~PollNode() = default;
};
}  // namespace detail

class TaskScheduler {
public:
    TaskScheduler();
    // Cancels every wait that is still suspended, so no coroutine frame is left behind.
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    static TaskScheduler& Current();

    void Tick(float deltaTime, float unscaledDeltaTime, int64_t frame);
    size_t PendingPolls() const { return _polls.size() - _holes; }
    detail::ScopeData& RootScope() { return _root; }
    int64_t Frame() const { return _frame; }

    void AddPoll(detail::PollNode& node);
    void RemovePoll(detail::PollNode& node);

private:
    detail::ScopeData _root;
    std::vector<detail::PollNode*> _polls;
    size_t _holes = 0;
    int64_t _frame = 0;
    ScopedCurrent<TaskScheduler> _current{*this};
};

}  // namespace Engine
