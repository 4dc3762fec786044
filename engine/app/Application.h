#pragma once
// The entry of an executable: a Host on the clock the display calls for (real time in a window,
// the virtual clock headless) with a Display hooked into it, and the frame loop.
#include "engine/app/Display.h"

#include <memory>

namespace Engine {

class Host;

struct ApplicationSettings {
    DisplaySettings display;
    int framesPerSecond = 60;  // a window's pace; headless runs as fast as it can
    int hiddenFramesPerSecond = 10;  // the pace while the window is minimised or hidden
};

class Application {
public:
    explicit Application(ApplicationSettings settings = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Host& GetHost() { return *_host; }
    Display& GetDisplay() { return *_display; }

    // Runs frames until a quit is requested (the window closed, Host::RequestQuit), or `maxFrames`
    // frames ran when it is positive. Returns the number of frames run.
    int Run(int maxFrames = 0);

private:
    ApplicationSettings _settings;
    std::unique_ptr<Host> _host;
    std::unique_ptr<Display> _display;
};

}  // namespace Engine
