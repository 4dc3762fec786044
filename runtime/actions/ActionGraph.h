#pragma once
// Composites hold their children by reference, so a script can build any graph of actions. Two
// shapes would take the player down: a composite that contains itself (it never ends and is never
// freed) and a nesting so deep that running or freeing it overflows the native stack. Adding a child
// refuses the first; running and freeing are bounded for the second. How many actions are alive is
// bounded too (see ActionTally), since the children a composite holds weigh nothing in Lua's heap.
#include "runtime/actions/AsyncAction.h"

namespace Quill::Actions::Async {

// How deeply actions may run inside one another before the innermost run fails with an error. The
// depth is the graph's, whether a child starts at once or after its siblings waited.
inline constexpr int kMaxNesting = 1000;

// The depth of the run that is starting now on this thread (1 for an action no other started). A
// composite reads it as its run starts and starts each child through StartChild with it.
int RunDepth();
// Starts `child` one level below a run at `parentDepth`.
Engine::Task<> StartChild(IAsyncAction& child, int parentDepth, Engine::CancellationToken cancellationToken);

// Throws std::invalid_argument when `child` is `parent` or contains it at any depth; otherwise
// records that a composite holds `child`.
void AdoptChild(const IAsyncAction& parent, IAsyncAction& child);

// Moves every action of `from` to the end of `into`, leaving `from` empty.
template <class List>
void MoveChildren(List& from, ActionList& into) {
    for (auto& child : from) into.push_back(std::move(child));
    from.clear();
}

// Frees what a composite holds, one level at a time instead of one native frame per level.
void ReleaseChildren(IAsyncAction& composite) noexcept;

}  // namespace Quill::Actions::Async
