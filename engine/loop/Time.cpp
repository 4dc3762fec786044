/*
 * Keeps the time state of a host and gives static access to it. Host::Step calls
 * TimeState::Advance once per frame, and the Time functions read or change the state of the
 * current host.
 */
#include "engine/loop/Time.h"

#include "engine/loop/Host.h"

#include <algorithm>

namespace Engine {

void TimeState::Advance(double seconds) {
    // Only the deltas are capped; realtime takes the full seconds. With a cap of 0.1 and a scale
    // of 0.5, a frame of 2 seconds gives deltas of 0.1 and 0.05, while realtime grows by 2.
    unscaledDeltaTime = static_cast<float>(std::min<double>(seconds, maximumDeltaTime));
    deltaTime = unscaledDeltaTime * timeScale;
    realtime += seconds;
    time += deltaTime;
    ++frameCount;
}

float Time::DeltaTime() { return Host::Current().GetTime().deltaTime; }
float Time::UnscaledDeltaTime() { return Host::Current().GetTime().unscaledDeltaTime; }
float Time::TimeScale() { return Host::Current().GetTime().timeScale; }
// A negative scale becomes 0, so scaled time can stand still but not run backwards.
void Time::SetTimeScale(float scale) { Host::Current().GetTime().timeScale = std::max(0.0f, scale); }
double Time::TimeSinceStart() { return Host::Current().GetTime().time; }
double Time::RealtimeSinceStartup() { return Host::Current().GetTime().realtime; }
int64_t Time::FrameCount() { return Host::Current().GetTime().frameCount; }
int Time::TargetFrameRate() { return Host::Current().GetTime().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Host::Current().GetTime().targetFrameRate = fps; }

}  // namespace Engine
