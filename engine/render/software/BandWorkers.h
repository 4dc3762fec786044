#pragma once
// Threads that share out the parts of one job at a time (the bands of a frame) with the thread that
// asks for it, and sleep between jobs: a game idle at a choice costs no core.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class BandWorkers {
public:
    // `threads` counts the calling thread: 1 (or less) starts none and runs every part in Run.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int Threads() const { return static_cast<int>(_threads.size()) + 1; }

    // Calls part(i) once for every i in [0, parts), on any of the threads, in any order, and
    // returns when all have returned. `part` must not throw.
    void Run(int parts, const std::function<void(int)>& part);

private:
    void Serve(std::stop_token stop);
    void TakeParts(const std::function<void(int)>& part, int parts);

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::condition_variable _done;
    const std::function<void(int)>* _part = nullptr;  // null when no job is open
    int _parts = 0;
    std::atomic<int> _next{0};
    int _running = 0;    // workers that joined the current job and are not through it
    uint64_t _job = 0;  // counts jobs, so a worker takes each one once
    std::vector<std::jthread> _threads;  // last: stopped and joined before the rest goes
};

}  // namespace Engine
