/*
 * Records undoable actions on a stack as it runs them and undoes them from its back. A full stack
 * first goes through the overflow strategy.
 */
#include "runtime/actions/History.h"

#include <stdexcept>

namespace Quill::Actions::Async {

const ExecutionHistory ExecutionHistory::Empty{};

std::vector<UndoablePtr> DiscardOldest::Process(const std::vector<UndoablePtr>& commands) {
    // With capacity 0 the stack counts as full while empty, so the first Execute ends here.
    if (commands.empty()) throw std::out_of_range("DiscardOldest needs at least one command");
    return {commands.begin() + 1, commands.end()};
}

StackHistory::StackHistory(int capacity, std::shared_ptr<IHistoryOverflowStrategy> overflowStrategy)
    : _capacity(capacity), _overflowStrategy(std::move(overflowStrategy)) {
    _commandStack.reserve(5);
}

Engine::Task<> StackHistory::Execute(UndoablePtr task, Engine::CancellationToken cancellationToken) {
    if (Full()) {
        std::vector<UndoablePtr> kept = _overflowStrategy->Process(_commandStack);
        _commandStack = std::move(kept);
    }
    _commandStack.push_back(task);
    co_await task->Execute(std::move(cancellationToken));
}

Engine::Task<> StackHistory::Undo() {
    if (_commandStack.empty()) co_return;
    UndoablePtr last = std::move(_commandStack.back());
    // Popped before the wait, so an undo that fails is not tried again by the next call.
    _commandStack.pop_back();
    co_await last->Undo();
}

}  // namespace Quill::Actions::Async
