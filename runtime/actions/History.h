#pragma once
// Undoable actions executed through a bounded history; the most recent can be undone one at a
// time, and a pluggable overflow strategy decides what stays when the history is full.
#include "runtime/actions/AsyncAction.h"

#include <any>
#include <map>
#include <string>
#include <vector>

namespace Quill::Actions::Async {

class IUndoableAction : public IAsyncAction {
public:
    virtual Engine::Task<> Undo() = 0;
};

using UndoablePtr = std::shared_ptr<IUndoableAction>;

class ICommandHistory {
public:
    virtual ~ICommandHistory() = default;
    virtual bool Full() const = 0;
    virtual bool Empty() const = 0;
    virtual Engine::Task<> Execute(UndoablePtr task, Engine::CancellationToken cancellationToken) = 0;
    virtual Engine::Task<> Undo() = 0;
    virtual void Remember(UndoablePtr task) = 0;
    virtual void Clear() = 0;
};

class IHistoryOverflowStrategy {
public:
    virtual ~IHistoryOverflowStrategy() = default;
    // Receives the commands from the oldest to the most recent; returns those to keep, in order.
    virtual std::vector<UndoablePtr> Process(const std::vector<UndoablePtr>& commands) = 0;
};

// Keeps all but the oldest command.
class DiscardOldest : public IHistoryOverflowStrategy {
public:
    std::vector<UndoablePtr> Process(const std::vector<UndoablePtr>& commands) override;
};

class StackHistory : public ICommandHistory {
public:
    StackHistory(int capacity, std::shared_ptr<IHistoryOverflowStrategy> overflowStrategy);

    // Full once the stack holds `capacity` entries or more (Remember may push past it).
    bool Full() const override { return _commandStack.size() >= size_t(_capacity > 0 ? _capacity : 0); }
    bool Empty() const override { return _commandStack.empty(); }
    // The action is in the history from before it starts, also when it then fails.
    Engine::Task<> Execute(UndoablePtr task, Engine::CancellationToken cancellationToken) override;
    Engine::Task<> Undo() override;
    void Remember(UndoablePtr task) override { _commandStack.push_back(std::move(task)); }
    void Clear() override { _commandStack.clear(); }

private:
    const int _capacity;
    const std::shared_ptr<IHistoryOverflowStrategy> _overflowStrategy;
    std::vector<UndoablePtr> _commandStack;  // the back is the most recent
};

// Named buffers shared by the commands of one execution.
class ExecutionHistory {
public:
    static const ExecutionHistory Empty;
    std::map<std::string, std::any> buffers;
};

}  // namespace Quill::Actions::Async
