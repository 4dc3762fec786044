#pragma once
// The bookkeeping under every suspended await. Each suspended chain of tasks bottoms out in exactly
// one WaitNode, and every WaitNode is listed in the scope of the coroutine that waits, so a scope
// can resume all of its waits with a cancellation error and nothing of it is left to resume later.
#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace Engine::detail {

struct ScopeData;

struct WaitNode {
    std::coroutine_handle<> handle;
    ScopeData* scope = nullptr;
    WaitNode* prev = nullptr;
    WaitNode* next = nullptr;
    bool canceled = false;  // resumed by cancellation: await_resume must throw TaskCanceledError

    // Makes whatever the node waits on forget it (called before a cancelled node is resumed).
    virtual void Detach() {}

protected:
    ~WaitNode() = default;
};

// Never 0 and never reused, so whatever recorded a scope can tell it from a later one at the same address.
uint64_t NextScopeSerial();

struct ScopeData {
    uint64_t serial = NextScopeSerial();
    WaitNode* head = nullptr;
    size_t count = 0;
    bool closed = false;  // cancelled: every later wait in it is cancelled at once

    void Link(WaitNode& node);
    void Unlink(WaitNode& node);
    // Resumes every wait with a cancellation error and closes the scope.
    void Cancel();
};

// The scope that tasks created now belong to: the innermost one entered or resumed in, else the
// current scheduler's root scope.
ScopeData* CurrentScope();
// The innermost scope entered or resumed in; null outside them.
ScopeData*& EnteredScope();
// Its serial, 0 outside every scope.
inline uint64_t CurrentScopeSerial() { return CurrentScope() ? CurrentScope()->serial : 0; }

// Records that `handle` waits on `node` in `scope`. False when the scope is closed: the node is
// then marked cancelled and the awaiter must not suspend.
bool Park(WaitNode& node, std::coroutine_handle<> handle, ScopeData* scope);
// Takes the node out of its scope and makes its scope current; returns the handle to resume.
std::coroutine_handle<> Unpark(WaitNode& node);
// Unpark and resume, restoring the current scope afterwards.
void Wake(WaitNode& node);

}  // namespace Engine::detail
