/*
 * Keeps a flat list of frame-driven waits and, on each tick, wakes those that are ready, cancelled
 * or whose test threw. Removing a node only empties its slot, so the indices stored in other nodes
 * stay valid until the tick compacts the list.
 */
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <cassert>

namespace Engine {

void detail::PollNode::Detach() {
    if (scheduler) scheduler->RemovePoll(*this);
}

TaskScheduler::TaskScheduler() = default;

TaskScheduler& TaskScheduler::Current() {
    TaskScheduler* current = ScopedCurrent<TaskScheduler>::Get();
    assert(current && "no Host exists");
    return *current;
}

TaskScheduler::~TaskScheduler() {
    // Cancelling detaches listed nodes through RemovePoll, so it has to run while the list still
    // exists.
    _root.Cancel();
    // Waits parked outside every scope (none are, while a Host exists) would still be listed.
    for (detail::PollNode* node : _polls)
        if (node) {
            node->index = SIZE_MAX;
            node->scheduler = nullptr;
            node->canceled = true;
            detail::Wake(*node);
        }
}

void TaskScheduler::AddPoll(detail::PollNode& node) {
    node.scheduler = this;
    node.index = _polls.size();
    _polls.push_back(&node);
}

void TaskScheduler::RemovePoll(detail::PollNode& node) {
    _polls[node.index] = nullptr;
    node.index = SIZE_MAX;
    node.scheduler = nullptr;
    ++_holes;
}

void TaskScheduler::Tick(float deltaTime, float unscaledDeltaTime, int64_t frame) {
    _frame = frame;
    FrameTick tick{deltaTime, unscaledDeltaTime, frame};
    // Waits added while resuming are first tested next frame.
    size_t count = _polls.size();
    for (size_t i = 0; i < count; ++i) {
        detail::PollNode* node = _polls[i];
        if (!node) continue;
        bool cancel = node->token.IsCancellationRequested();
        if (!cancel) {
            // A throwing test ends only its own wait: await_resume rethrows the stored error in
            // the waiting coroutine.
            try {
                if (!node->Ready(tick)) continue;
            } catch (...) {
                node->error = std::current_exception();
            }
        }
        // Unlisted before Wake, because the resumed coroutine may destroy the node.
        RemovePoll(*node);
        node->canceled = cancel;
        detail::Wake(*node);
    }
    if (_holes > 0) {
        std::erase(_polls, nullptr);
        // [A, null, C] becomes [A, C], so C's index must drop from 2 to 1.
        for (size_t i = 0; i < _polls.size(); ++i) _polls[i]->index = i;
        _holes = 0;
    }
}

}  // namespace Engine
