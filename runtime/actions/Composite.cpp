/*
 * Runs groups of child actions as single actions. Add adopts a child before storing it, and the
 * destructors release the children. On execution both composites read their run depth once and
 * pass it with the token to StartChild; one awaits each child before the next, the other collects
 * the tasks and awaits them together.
 */
#include "runtime/actions/Composite.h"

#include "engine/tasks/WhenAll.h"
#include "runtime/actions/ActionGraph.h"

namespace Quill::Actions::Async {

Sequence::~Sequence() { ReleaseChildren(*this); }

Sequence& Sequence::Add(ActionPtr action) {
    AdoptChild(*this, *action);
    actions.push_back(std::move(action));
    ++version;
    return *this;
}

void Sequence::TakeChildren(ActionList& into) { MoveChildren(actions, into); }

Engine::Task<> Sequence::OnExecute(Engine::CancellationToken cancellationToken) {
    const uint64_t started = version;
    const int depth = RunDepth();
    for (size_t i = 0;; ++i) {
        // Tested before the size, so an Add made during the last child's wait throws here instead
        // of running the new child.
        if (version != started)
            throw InvalidOperationError("Collection was modified; enumeration operation may not execute.");
        if (i >= actions.size()) break;
        ActionPtr child = actions[i];  // held across the wait
        co_await StartChild(*child, depth, cancellationToken);
        if (cancellationToken.IsCancellationRequested()) co_return;
    }
}

Parallel::~Parallel() { ReleaseChildren(*this); }

Parallel& Parallel::Add(ActionPtr action) {
    AdoptChild(*this, *action);
    actions.push_back(std::move(action));
    return *this;
}

void Parallel::TakeChildren(ActionList& into) { MoveChildren(actions, into); }

Engine::Task<> Parallel::OnExecute(Engine::CancellationToken cancellationToken) {
    const int depth = RunDepth();
    std::vector<Engine::Task<>> running;
    running.reserve(actions.size());
    // The loop walks a copy, so an Add made while children start cannot invalidate its iterators.
    for (const ActionPtr& child : ActionList(actions)) running.push_back(StartChild(*child, depth, cancellationToken));
    co_await Engine::WhenAll(std::move(running), std::move(cancellationToken));
}

}  // namespace Quill::Actions::Async
