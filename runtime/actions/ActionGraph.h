#pragma once
// Composites hold their children by reference, so a script can build any graph of actions. Two
// shapes would take the player down: a composite that contains itself (it never ends and is never
// freed) and a nesting so deep that running or freeing it overflows the native stack. Adding a child
// refuses the first; running and freeing are bounded for the second.
#include "runtime/actions/AsyncAction.h"

namespace Quill::Actions::Async {

// How deeply actions may start one another before the innermost run fails with an error.
inline constexpr int kMaxNesting = 1000;

// Throws std::invalid_argument when `child` is `parent` or contains it at any depth; otherwise
// records that a composite holds `child`.
void AdoptChild(const IAsyncAction& parent, IAsyncAction& child);

// Frees what a composite holds, one level at a time instead of one native frame per level.
void ReleaseChildren(IAsyncAction& composite) noexcept;

}  // namespace Quill::Actions::Async
