#pragma once
// A set of tasks that end together. Tasks created while a scope is entered belong to it; when the
// scope is cancelled (or destroyed), every suspended wait of its tasks resumes with
// TaskCanceledError and every later wait in it ends the same way at once, so none of its tasks can
// resume after, say, the level that owned it is gone.
//
//   TaskScope levelTasks;
//   { TaskScope::Enter in(levelTasks); director.Play(script); }
//   ...
//   levelTasks.Cancel();   // or let it go out of scope
#include "engine/tasks/WaitNode.h"

namespace Engine {

class TaskScope {
public:
    TaskScope() = default;
    ~TaskScope() { Cancel(); }
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    void Cancel() { _data.Cancel(); }
    bool IsCanceled() const { return _data.closed; }
    // Waits of the scope's tasks that are suspended now.
    size_t SuspendedCount() const { return _data.count; }
    // Tells this scope from every other one, live or gone (tweens record it, see TweenManager).
    uint64_t Serial() const { return _data.serial; }

    // Makes the scope current while it lives.
    class [[nodiscard]] Enter {
    public:
        explicit Enter(TaskScope& scope) : _previous(detail::EnteredScope()) { detail::EnteredScope() = &scope._data; }
        ~Enter() { detail::EnteredScope() = _previous; }
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        detail::ScopeData* _previous;
    };

private:
    detail::ScopeData _data;
};

}  // namespace Engine
