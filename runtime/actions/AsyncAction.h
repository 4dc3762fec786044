#pragma once
// The unit of every level timeline: an action is configured, then executed with a cancellation
// token, and its execution is awaitable. Actions are shared: a composite holds its children by
// reference and the same action may sit in several composites.
#include "engine/core/BlockPool.h"
#include "engine/lua/ScriptPlace.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace Quill::Actions::Async {

// A collection changed while it was being walked.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class IAsyncAction;
using ActionPtr = std::shared_ptr<IAsyncAction>;
// Composites are built for every move of every character: their lists come from the block pool.
using ActionList = std::vector<ActionPtr, Engine::BlockAllocator<ActionPtr>>;

class IAsyncAction {
public:
    virtual ~IAsyncAction() = default;
    virtual Engine::Task<> Execute(Engine::CancellationToken cancellationToken) = 0;
    virtual void Dispose() = 0;

    // The actions a composite holds (none for the others), and moving them out to `into` (see
    // ActionGraph.h).
    virtual std::vector<ActionPtr> Children() const { return {}; }
    virtual void TakeChildren(ActionList&) {}
    // Whether a composite has ever held this action.
    bool IsHeld() const { return _held; }
    void MarkHeld() { _held = true; }

private:
    bool _held = false;
};

// How many actions may be alive at once on a thread (a level run). Well above what Lua's heap can
// hold on its own, so that only graphs the host holds for a script can reach it.
inline constexpr int kMaxActionsAlive = 200000;

// Counts the actions alive on this thread; making one past kMaxActionsAlive is an error.
class ActionTally {
public:
    ActionTally();
    ~ActionTally();
    ActionTally(const ActionTally&) = delete;
    ActionTally& operator=(const ActionTally&) = delete;
    static int Alive();
};

class BaseAsyncAction : public IAsyncAction, public std::enable_shared_from_this<BaseAsyncAction> {
public:
    // Runs OnExecute, then the OnComplete callbacks in the order subscribed; the task completes
    // after the last of them. An error of OnExecute or of a callback becomes the task's error and
    // stops the callbacks.
    // An action that would run deeper than kMaxNesting (see ActionGraph.h) fails at once instead.
    Engine::Task<> Execute(Engine::CancellationToken cancellationToken) override;
    // Subscribes to OnComplete; may be called several times. Nobody can unsubscribe one callback.
    BaseAsyncAction& WhenComplete(Engine::PooledCallback action);
    // Drops every OnComplete subscriber; an executing action runs on.
    void Dispose() override { OnComplete.clear(); }
    // Where the script built this action, for the messages about what it finds wrong; unknown
    // for an action the host built.
    const Engine::Lua::ScriptPlace& Place() const { return _place; }

protected:
    BaseAsyncAction() : _place(Engine::Lua::CallerPlace()) {}
    virtual Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) = 0;

private:
    Engine::Task<> Run(Engine::CancellationToken cancellationToken);

    ActionTally _tally;
    std::vector<Engine::PooledCallback, Engine::BlockAllocator<Engine::PooledCallback>> OnComplete;
    Engine::Lua::ScriptPlace _place;
};

}  // namespace Quill::Actions::Async
