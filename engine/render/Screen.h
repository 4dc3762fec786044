#pragma once
// The size of the drawing surface in pixels, as the running display reports it (540 x 960, the
// phone-shaped default, while none runs), and whether it may sleep.
namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

    // Seconds without input before the screen may dim; NeverSleep keeps it awake (a window asks
    // the desktop not to blank while it runs).
    static constexpr int NeverSleep = -1;
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace Engine
