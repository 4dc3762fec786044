#include "engine/render/software/BandWorkers.h"

namespace Engine {

BandWorkers::BandWorkers(int threads) {
    for (int i = 1; i < threads; ++i) _threads.emplace_back([this](std::stop_token stop) { Serve(stop); });
}

BandWorkers::~BandWorkers() {
    for (std::jthread& thread : _threads) thread.request_stop();
    _wake.notify_all();
    _threads.clear();
}

void BandWorkers::Run(int parts, const std::function<void(int)>& part) {
    if (_threads.empty() || parts <= 1) {
        for (int i = 0; i < parts; ++i) part(i);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _part = &part;
        _parts = parts;
        _next.store(0, std::memory_order_relaxed);
        ++_job;
    }
    _wake.notify_all();
    TakeParts(part, parts);
    // Every part has been taken. Closing the job stops workers that wake from now on; those that
    // joined are finishing their parts. A worker the system has not scheduled yet is not waited for,
    // so a busy machine costs only the parts this thread draws itself.
    std::unique_lock lock(_mutex);
    _part = nullptr;
    _done.wait(lock, [this] { return _running == 0; });
}

void BandWorkers::TakeParts(const std::function<void(int)>& part, int parts) {
    for (int i = _next.fetch_add(1, std::memory_order_relaxed); i < parts; i = _next.fetch_add(1, std::memory_order_relaxed))
        part(i);
}

void BandWorkers::Serve(std::stop_token stop) {
    uint64_t seen = 0;
    while (true) {
        const std::function<void(int)>* part = nullptr;
        int parts = 0;
        {
            std::unique_lock lock(_mutex);
            if (!_wake.wait(lock, stop, [&] { return _job != seen; })) return;
            seen = _job;
            if (!_part) continue;  // over before this thread woke
            ++_running;
            // Copies: the job is closed (and _part cleared) while this thread may still be at work.
            part = _part, parts = _parts;
        }
        TakeParts(*part, parts);
        std::lock_guard lock(_mutex);
        if (--_running == 0) _done.notify_one();
    }
}

}  // namespace Engine
