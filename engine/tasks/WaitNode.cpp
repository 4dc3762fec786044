/*
 * Links each suspended wait into its scope's list and later resumes it with that scope current.
 * Park adds the node; Wake removes it through Unpark, resumes the coroutine and puts the
 * previously entered scope back. The entered scope is one plain static pointer, so parking and
 * waking belong on a single thread.
 */
#include "engine/tasks/WaitNode.h"

#include "engine/tasks/TaskScheduler.h"

namespace Engine::detail {

// Adds at the head, so Cancel takes the most recently parked wait first.
void ScopeData::Link(WaitNode& node) {
    node.scope = this;
    node.prev = nullptr;
    node.next = head;
    if (head) head->prev = &node;
    head = &node;
    ++count;
}

void ScopeData::Unlink(WaitNode& node) {
    if (node.prev)
        node.prev->next = node.next;
    else
        head = node.next;
    if (node.next) node.next->prev = node.prev;
    node.prev = node.next = nullptr;
    node.scope = nullptr;
    --count;
}

void ScopeData::Cancel() {
    closed = true;
    // Each resumption may unwind other waits of the scope or add new ones (which the closed flag
    // cancels at once), so take them one at a time from the head.
    while (WaitNode* node = head) {
        node->canceled = true;
        // Must come before Wake, after which the node may no longer exist.
        node->Detach();
        Wake(*node);
    }
}

uint64_t NextScopeSerial() {
    static uint64_t last = 0;
    return ++last;
}

ScopeData*& EnteredScope() {
    static ScopeData* scope = nullptr;
    return scope;
}

ScopeData* CurrentScope() {
    if (ScopeData* entered = EnteredScope()) return entered;
    TaskScheduler* scheduler = ScopedCurrent<TaskScheduler>::Get();
    return scheduler ? &scheduler->RootScope() : nullptr;
}

bool Park(WaitNode& node, std::coroutine_handle<> handle, ScopeData* scope) {
    node.handle = handle;
    node.canceled = false;
    if (scope && scope->closed) {
        node.canceled = true;
        return false;
    }
    if (scope) scope->Link(node);
    return true;
}

std::coroutine_handle<> Unpark(WaitNode& node) {
    if (ScopeData* scope = node.scope) {
        scope->Unlink(node);
        // Tasks that the resumed coroutine creates then join its own scope.
        EnteredScope() = scope;
    }
    return node.handle;
}

void Wake(WaitNode& node) {
    ScopeData* saved = EnteredScope();
    // The handle is copied out first, so nothing reads the node after the resume.
    std::coroutine_handle<> handle = Unpark(node);
    handle.resume();
    EnteredScope() = saved;
}

}  // namespace Engine::detail
