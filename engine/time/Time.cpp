/*
 * Advances the frame times and serves them through static accessors, which need a current
 * TimeState to exist.
 */
#include "engine/time/Time.h"

#include "engine/core/ScopedCurrent.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {
TimeState& Now() {
    TimeState* state = ScopedCurrent<TimeState>::Get();
    assert(state && "no Host exists");
    return *state;
}
}  // namespace

void TimeState::Advance(double seconds) {
    // Only the deltas are capped: with the default cap and a scale of 1, a 2 second stall adds
    // about 0.333 to time but 2 to realtime.
    unscaledDeltaTime = static_cast<float>(std::min<double>(seconds, maximumDeltaTime));
    deltaTime = unscaledDeltaTime * timeScale;
    realtime += seconds;
    time += deltaTime;
    ++frameCount;
}

float Time::DeltaTime() { return Now().deltaTime; }
float Time::UnscaledDeltaTime() { return Now().unscaledDeltaTime; }
float Time::TimeScale() { return Now().timeScale; }
// A negative scale becomes 0, and so does NaN, because 0 is the first argument of max.
void Time::SetTimeScale(float scale) { Now().timeScale = std::max(0.0f, scale); }
double Time::TimeSinceStart() { return Now().time; }
double Time::RealtimeSinceStartup() { return Now().realtime; }
int64_t Time::FrameCount() { return Now().frameCount; }
int Time::TargetFrameRate() { return Now().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Now().targetFrameRate = fps; }

}  // namespace Engine
