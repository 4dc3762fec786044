#include "runtime/actions/AsyncAction.h"

#include "runtime/actions/ActionGraph.h"

#include <string>
#include <utility>

namespace Quill::Actions::Async {

namespace {

thread_local int alive = 0;
// Runs start eagerly, so a child started at once starts on its parent's native stack: `nesting`
// counts those frames. `runDepth` is the depth of the run starting now, which a composite passes on
// to a child it starts later.
thread_local int nesting = 0;
thread_local int runDepth = 0;

// Names where the script built the action that would run too deep, when a script built it.
std::runtime_error TooDeep(const Engine::Lua::ScriptPlace& place) {
    const std::string where = place.Known() ? place.ToString() + ": " : std::string();
    return std::runtime_error(where + "actions nested deeper than " + std::to_string(kMaxNesting) + " levels");
}

struct NestingGuard {
    explicit NestingGuard(const Engine::Lua::ScriptPlace& place) {
        if (nesting >= kMaxNesting) throw TooDeep(place);
        ++nesting;
    }
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

class DepthScope {
public:
    explicit DepthScope(int depth) : _previous(std::exchange(runDepth, depth)) {}
    ~DepthScope() { runDepth = _previous; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int _previous;
};

}  // namespace

ActionTally::ActionTally() {
    if (alive >= kMaxActionsAlive)
        throw std::runtime_error("more than " + std::to_string(kMaxActionsAlive) + " actions alive at once");
    ++alive;
}

ActionTally::~ActionTally() { --alive; }

int ActionTally::Alive() { return alive; }

int RunDepth() { return runDepth; }

Engine::Task<> StartChild(IAsyncAction& child, int parentDepth, Engine::CancellationToken cancellationToken) {
    DepthScope scope(parentDepth);
    return child.Execute(std::move(cancellationToken));
}

Engine::Task<> BaseAsyncAction::Execute(Engine::CancellationToken cancellationToken) {
    if (runDepth >= kMaxNesting) throw TooDeep(_place);
    NestingGuard guard(_place);
    DepthScope scope(runDepth + 1);
    return Run(std::move(cancellationToken));
}

Engine::Task<> BaseAsyncAction::Run(Engine::CancellationToken cancellationToken) {
    // A script may drop its last reference while the action runs; the run keeps it alive.
    std::shared_ptr<BaseAsyncAction> keepAlive = weak_from_this().lock();
    co_await OnExecute(std::move(cancellationToken));
    // Subscribers at the moment of completion, even if a callback subscribes more.
    auto subscribers = OnComplete;
    for (auto& callback : subscribers) callback();
}

BaseAsyncAction& BaseAsyncAction::WhenComplete(Engine::PooledCallback action) {
    OnComplete.push_back(std::move(action));
    return *this;
}

}  // namespace Quill::Actions::Async
