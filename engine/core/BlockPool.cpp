#include "engine/core/BlockPool.h"

namespace Engine {
#ifndef __SANITIZE_ADDRESS__
namespace {

// Freed blocks by size, in steps of 64 bytes up to 1 KB.
class FreeLists {
public:
    void* Take(std::size_t size) {
        const std::size_t c = SizeClass(size);
        if (c >= kSizes) return ::operator new(size);
        if (Node* node = _free[c]) {
            _free[c] = node->next;
            return node;
        }
        return ::operator new((c + 1) * kGrain);
    }

    void Give(void* block, std::size_t size) noexcept {
        const std::size_t c = SizeClass(size);
        if (c >= kSizes || _closed) {
            ::operator delete(block);
            return;
        }
        _free[c] = new (block) Node{_free[c]};
    }

    // At the thread's end; a block freed later (by a static's destructor) goes to the heap.
    void Close() noexcept {
        _closed = true;
        for (Node*& list : _free)
            while (Node* node = list) {
                list = node->next;
                ::operator delete(node);
            }
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t kGrain = 64, kSizes = 16;
    static std::size_t SizeClass(std::size_t size) { return size ? (size - 1) / kGrain : 0; }

    Node* _free[kSizes] = {};
    bool _closed = false;
};

// Trivially destructible, so it outlives the closer in Lists.
thread_local FreeLists freeLists;

struct FreeListsCloser {
    ~FreeListsCloser() { freeLists.Close(); }
};

FreeLists& Lists() {
    thread_local FreeListsCloser closer;  // made with the thread's first block, gone with the thread
    return freeLists;
}

}  // namespace

void* TakeBlock(std::size_t size) { return Lists().Take(size); }
void GiveBlock(void* block, std::size_t size) noexcept { freeLists.Give(block, size); }
#else
void* TakeBlock(std::size_t size) { return ::operator new(size); }
void GiveBlock(void* block, std::size_t) noexcept { ::operator delete(block); }
#endif
}  // namespace Engine
