#pragma once
// The innermost live object of a kind, for the code that is not handed one (the running host, its
// world, its frame clock and schedulers). An object is current while its ScopedCurrent lives and
// no newer one of the kind does. Objects of a kind may go in any order: when the current one goes,
// the newest one still alive is current again, never one that is gone.
#include <algorithm>
#include <iterator>
#include <vector>

namespace Engine {

template <class T>
class ScopedCurrent {
public:
    explicit ScopedCurrent(T& object) : _object(&object) { Stack().push_back(_object); }
    ~ScopedCurrent() {
        std::vector<T*>& stack = Stack();
        auto it = std::find(stack.rbegin(), stack.rend(), _object);
        if (it != stack.rend()) stack.erase(std::next(it).base());
    }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    // Null when no object of the kind is alive.
    static T* Get() { return Stack().empty() ? nullptr : Stack().back(); }

private:
    static std::vector<T*>& Stack() {
        static std::vector<T*> stack;
        return stack;
    }

    T* _object;
};

}  // namespace Engine
