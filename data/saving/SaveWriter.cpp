/*
 * Passes save work to one thread through a single waiting slot guarded by _mutex. Submit fills or
 * replaces the slot; Run empties it, works with the lock released, then marks the receipt done and
 * wakes Wait.
 */
#include "data/saving/SaveWriter.h"

#include <utility>

namespace Kestra::SaveLoad {

SaveWriter::SaveWriter() : _thread([this](std::stop_token stop) { Run(stop); }) {}

SaveWriter::~SaveWriter() = default;

std::shared_ptr<const SaveReceipt> SaveWriter::Submit(Work work) {
    std::shared_ptr<const SaveReceipt> receipt;
    {
        std::lock_guard lock(_mutex);
        // A replaced save leaves its receipt here, so both callers hold the same one.
        if (!_waitingReceipt) _waitingReceipt = std::make_shared<SaveReceipt>();
        _waiting = std::move(work);
        receipt = _waitingReceipt;
    }
    _changed.notify_all();
    return receipt;
}

void SaveWriter::Wait(const SaveReceipt& receipt) {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return receipt.Done(); });
}

// A stop lets the waiting save run first: it holds the newest state.
void SaveWriter::Run(std::stop_token stop) {
    std::unique_lock lock(_mutex);
    // After a stop request, wait returns the predicate's value, so the loop ends only once the
    // slot is empty.
    while (_changed.wait(lock, stop, [this] { return _waiting != nullptr; })) {
        Work work = std::exchange(_waiting, nullptr);
        std::shared_ptr<SaveReceipt> receipt = std::exchange(_waitingReceipt, nullptr);
        lock.unlock();
        {
            Engine::HeldLog held;
            try {
                receipt->_written = work();
            } catch (...) {
                receipt->_failure = std::current_exception();
            }
            receipt->_log = held.Take();
        }
        lock.lock();
        // Set under the lock, so Wait cannot miss the notification between its test and its sleep.
        // The other receipt fields must be filled in before this store.
        receipt->_done.store(true, std::memory_order_release);
        _changed.notify_all();
    }
}

}  // namespace Kestra::SaveLoad
