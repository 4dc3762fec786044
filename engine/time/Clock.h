#pragma once
// Where the frame loop reads elapsed time from: the real clock for a window, the virtual clock for
// headless runs and tests (exactly one fixed step per frame, whatever the wall clock does).
#include <chrono>

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call.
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

// Its first frame lasts `firstStep`: the loading before it is not game time.
class RealClock final : public Clock {
public:
    explicit RealClock(double firstStep = 1.0 / 60.0) : _firstStep(firstStep) {}
    double Advance() override {
        auto now = std::chrono::steady_clock::now();
        double seconds = _started ? std::chrono::duration<double>(now - _last).count() : _firstStep;
        _started = true;
        _last = now;
        return seconds;
    }

private:
    double _firstStep;
    bool _started = false;
    std::chrono::steady_clock::time_point _last;
};

}  // namespace Engine
