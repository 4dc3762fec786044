#pragma once
// Runs the file work of saves on a thread of its own, one save at a time and in order, so a frame
// never waits for the disk. A save waiting to start is replaced by a newer one, which answers for
// both: the newest state is written, and an older state is never written after a newer one.
#include "engine/core/Log.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestra::SaveLoad {

// What one save's file work did. Filled in on the writer thread; read only once Done.
class SaveReceipt {
public:
    bool Done() const { return _done.load(std::memory_order_acquire); }
    bool Written() const { return _written; }
    // What the work logged, to replay on the main thread.
    const std::vector<Engine::LogEntry>& Log() const { return _log; }
    // A failure that escaped the work (not an input/output failure: those are logged).
    std::exception_ptr Failure() const { return _failure; }

private:
    friend class SaveWriter;
    std::atomic<bool> _done = false;
    bool _written = false;
    std::vector<Engine::LogEntry> _log;
    std::exception_ptr _failure;
};

class SaveWriter {
public:
    // The file work of one save: true when the save was written.
    using Work = std::function<bool()>;

    SaveWriter();
    // The waiting and the running save finish first.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The receipt is the waiting save's when this one replaces it.
    std::shared_ptr<const SaveReceipt> Submit(Work work);
    // Blocks until the receipt is done.
    void Wait(const SaveReceipt& receipt);

private:
    void Run(std::stop_token stop);

    std::mutex _mutex;
    std::condition_variable_any _changed;
    Work _waiting;
    std::shared_ptr<SaveReceipt> _waitingReceipt;
    std::jthread _thread;  // last: it stops and joins before the rest goes
};

}  // namespace Kestra::SaveLoad
