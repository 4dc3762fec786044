#include "engine/tasks/TaskScheduler.h"

#include <algorithm>

namespace Engine {

void detail::PollNode::Detach() {
    if (scheduler) scheduler->RemovePoll(*this);
}

TaskScheduler::TaskScheduler() : previousScope_(detail::CurrentScope()) { detail::CurrentScope() = &root_; }

TaskScheduler::~TaskScheduler() {
    root_.Cancel();
    // Waits parked outside every scope (none are, while a Host exists) would still be listed.
    for (detail::PollNode* node : polls_)
        if (node) {
            node->index = SIZE_MAX;
            node->scheduler = nullptr;
            node->canceled = true;
            detail::Wake(*node);
        }
    detail::CurrentScope() = previousScope_;
}

void TaskScheduler::AddPoll(detail::PollNode& node) {
    node.scheduler = this;
    node.index = polls_.size();
    polls_.push_back(&node);
}

void TaskScheduler::RemovePoll(detail::PollNode& node) {
    polls_[node.index] = nullptr;
    node.index = SIZE_MAX;
    node.scheduler = nullptr;
    ++holes_;
}

void TaskScheduler::Tick(float deltaTime, float unscaledDeltaTime, int64_t frame) {
    frame_ = frame;
    FrameTick tick{deltaTime, unscaledDeltaTime, frame};
    // Waits added while resuming are first tested next frame.
    size_t count = polls_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::PollNode* node = polls_[i];
        if (!node) continue;
        bool cancel = node->token.IsCancellationRequested();
        if (!cancel) {
            try {
                if (!node->Ready(tick)) continue;
            } catch (...) {
                node->error = std::current_exception();
            }
        }
        RemovePoll(*node);
        node->canceled = cancel;
        detail::Wake(*node);
    }
    if (holes_ > 0) {
        std::erase(polls_, nullptr);
        for (size_t i = 0; i < polls_.size(); ++i) polls_[i]->index = i;
        holes_ = 0;
    }
}

}  // namespace Engine
