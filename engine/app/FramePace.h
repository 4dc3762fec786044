#pragma once
// How long a window waits after each frame. While its picture changes it shows `framesPerSecond`;
// once the picture has stood still for `stillFrames` frames, or nobody can see the window, it steps
// the game slower and waits for input instead of a fixed time, so that input is still taken at
// once while a still or minimised window costs little. The game runs on the real clock, so a slower
// step only makes the first frame of a new movement come up to one slow period late.
namespace Engine {

struct FramePaceSettings {
    int framesPerSecond = 60;
    int stillFramesPerSecond = 15;
    int hiddenFramesPerSecond = 5;
    int stillFrames = 15;  // frames showing nothing new before the still pace
};

class FramePace {
public:
    explicit FramePace(FramePaceSettings settings = {}) : _settings(settings) {}

    // Seconds until the next frame, after a frame that was `shown` (false while the window is
    // minimised or hidden) and `changed` what the window shows.
    double After(bool shown, bool changed);
    // True when the last After chose a slow pace: the wait may end early for input.
    bool Slowed() const { return _slowed; }

private:
    FramePaceSettings _settings;
    int _stillFrames = 0;
    bool _slowed = false;
};

}  // namespace Engine
