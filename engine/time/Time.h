#pragma once
// Frame timing as components read it: Time::DeltaTime() and friends read the time state of the
// running Host.
#include <cstdint>

namespace Engine {

class Time {
public:
    static float DeltaTime();          // seconds of this frame, scaled
    static float UnscaledDeltaTime();  // seconds of this frame, ignoring the time scale
    static float TimeScale();          // 1 is normal speed, 0 freezes scaled time
    static void SetTimeScale(float scale);
    static double TimeSinceStart();          // scaled seconds since start
    static double RealtimeSinceStartup();    // unscaled seconds since start
    static int64_t FrameCount();
    static int TargetFrameRate();            // frames per second; -1 = as fast as possible
    static void SetTargetFrameRate(int fps);
};

// The state behind Time, owned by the Host.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;
    double realtime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    // A long stall (a breakpoint, a dragged window) must not jump the game forward by seconds.
    float maximumDeltaTime = 1.0f / 3.0f;

    void Advance(double seconds);
};

}  // namespace Engine
