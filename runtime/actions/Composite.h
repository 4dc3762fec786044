#pragma once
// The two composites that timelines are built of: Sequence runs its children one after another,
// Parallel starts them all and waits for every one.
#include "runtime/actions/AsyncAction.h"

#include <cstdint>

namespace Quill::Actions::Async {

class Sequence : public BaseAsyncAction {
public:
    explicit Sequence(int capacity) { actions.reserve(size_t(capacity > 0 ? capacity : 0)); }
    ~Sequence() override;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    // Appends (an argument error when `action` contains this sequence); returns the same sequence so that calls chain.
    Sequence& Add(ActionPtr action);
    const ActionList& Actions() const { return actions; }
    std::vector<ActionPtr> Children() const override { return {actions.begin(), actions.end()}; }
    void TakeChildren(ActionList& into) override;

protected:
    // Children in order with the same token. Between children a requested cancellation ends the
    // sequence early and normally; a child's error ends it with that error.
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    ActionList actions;
    uint64_t version = 0;  // changes with every Add, so a running sequence notices
};

class Parallel : public BaseAsyncAction {
public:
    explicit Parallel(int capacity) { actions.reserve(size_t(capacity > 0 ? capacity : 0)); }
    ~Parallel() override;
    Parallel(const Parallel&) = delete;
    Parallel& operator=(const Parallel&) = delete;
    Parallel& Add(ActionPtr action);
    const ActionList& Actions() const { return actions; }
    std::vector<ActionPtr> Children() const override { return {actions.begin(), actions.end()}; }
    void TakeChildren(ActionList& into) override;

protected:
    // Starts every child in list order, then waits for all; fails with the first failure and ends
    // at once with the cancellation error when the token is cancelled. Children run on either way.
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    ActionList actions;
};

}  // namespace Quill::Actions::Async
