#include "runtime/actions/History.h"

#include <stdexcept>

namespace Quill::Actions::Async {

const ExecutionHistory ExecutionHistory::Empty{};

std::vector<UndoablePtr> DiscardOldest::Process(const std::vector<UndoablePtr>& commands) {
    if (commands.empty()) throw std::out_of_range("DiscardOldest needs at least one command");
    return {commands.begin() + 1, commands.end()};
}

StackHistory::StackHistory(int capacity, std::shared_ptr<IHistoryOverflowStrategy> overflowStrategy)
    : capacity(capacity), overflowStrategy(std::move(overflowStrategy)) {
    commandStack.reserve(5);
}

Engine::Task<> StackHistory::Execute(UndoablePtr task, Engine::CancellationToken cancellationToken) {
    if (Full()) {
        std::vector<UndoablePtr> kept = overflowStrategy->Process(commandStack);
        commandStack = std::move(kept);
    }
    commandStack.push_back(task);
    co_await task->Execute(std::move(cancellationToken));
}

Engine::Task<> StackHistory::Undo() {
    if (commandStack.empty()) co_return;
    UndoablePtr last = std::move(commandStack.back());
    commandStack.pop_back();
    co_await last->Undo();
}

}  // namespace Quill::Actions::Async
