#include "runtime/actions/ActionGraph.h"

#include <unordered_set>

namespace Quill::Actions::Async {

void AdoptChild(const IAsyncAction& parent, IAsyncAction& child) {
    if (&child == &parent) throw std::invalid_argument("an action cannot contain itself");
    // Nothing can contain an action that no composite holds: building a nesting stays linear.
    if (parent.IsHeld()) {
        std::unordered_set<const IAsyncAction*> seen{&child};
        std::vector<ActionPtr> pending = child.Children();
        while (!pending.empty()) {
            ActionPtr next = std::move(pending.back());
            pending.pop_back();
            if (next.get() == &parent) throw std::invalid_argument("an action cannot contain itself");
            if (!seen.insert(next.get()).second) continue;
            for (ActionPtr& grandchild : next->Children()) pending.push_back(std::move(grandchild));
        }
    }
    child.MarkHeld();
}

void ReleaseChildren(IAsyncAction& composite) noexcept {
    ActionList pending;
    composite.TakeChildren(pending);
    while (!pending.empty()) {
        ActionPtr next = std::move(pending.back());
        pending.pop_back();
        // The last owner: take its children before it goes, so its destructor has none to free.
        if (next.use_count() == 1) next->TakeChildren(pending);
    }
}

}  // namespace Quill::Actions::Async
