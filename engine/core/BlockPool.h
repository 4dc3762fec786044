#pragma once
// Small blocks reused from per-thread free lists. A level's scripts build actions, tweens and
// animation entries on every move of every character; a heap allocation apiece would dominate
// the cost of a frame, and the game asks for none once it runs steadily.
//
// AddressSanitizer builds take every block from the heap, so that a block used after it was
// freed is still caught.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

// A block of at least `size` bytes, aligned as operator new aligns. Blocks over 1 KB come straight
// from the heap.
void* TakeBlock(std::size_t size);
// Returns a block taken with the same `size`, on any thread.
void GiveBlock(void* block, std::size_t size) noexcept;

// A standard allocator over the blocks, for containers and std::allocate_shared.
template <class T>
struct BlockAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared with the object and its counts in one pooled block. The block goes back when
// the last weak reference does, so a weak_ptr never sees another object in its place.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
    return std::allocate_shared<T>(BlockAllocator<T>{}, std::forward<Args>(args)...);
}

// Derive from it to take the objects of a class (and of its subclasses, which need a virtual
// destructor) from the pool when they are made with new or std::make_unique.
class PooledObject {
public:
    static void* operator new(std::size_t size) { return TakeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { GiveBlock(block, size); }
};

// A callable kept in one pooled block and shared by its copies (copying it copies no captures).
// For callbacks that a script subscribes on every move, where std::function would allocate.
class PooledCallback {
public:
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, PooledCallback> && std::is_invocable_v<F&>)
    PooledCallback(F&& callable) : _callable(MakePooled<Holder<std::decay_t<F>>>(std::forward<F>(callable))) {}

    void operator()() const { _callable->Call(); }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual void Call() = 0;
    };
    template <class F>
    struct Holder final : Callable {
        explicit Holder(F f) : callable(std::move(f)) {}
        void Call() override { callable(); }
        F callable;
    };

    std::shared_ptr<Callable> _callable;
};

}  // namespace Engine
