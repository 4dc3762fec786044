#pragma once
// Where the frame loop reads elapsed time from: the real clock for a window, the virtual clock for
// headless runs and tests (exactly one fixed step per frame, whatever the wall clock does).
#include <chrono>

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call: since construction).
    virtual double Advance() = 0;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : _step(step) {}
    double Advance() override { return _step; }
    double Step() const { return _step; }

private:
    double _step;
};

class RealClock final : public Clock {
public:
    double Advance() override {
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - _last).count();
        _last = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

}  // namespace Engine
