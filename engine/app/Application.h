#pragma once
// The entry of an executable: a Host on the clock the display calls for (real time in a window,
// the virtual clock headless) with a Display hooked into it, and the frame loop.
#include "engine/app/Display.h"
#include "engine/app/FramePace.h"

#include <chrono>
#include <memory>

namespace Engine {

class Host;

// How an executable runs: its display and, in a window, its frame pace. (The product name and
// identifier are a content asset, ApplicationSettings.)
struct ApplicationOptions {
    DisplaySettings display;
    FramePaceSettings pace;  // a window's; headless runs as fast as it can
};

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Host& GetHost() { return *_host; }
    Display& GetDisplay() { return *_display; }

    // Runs frames until a quit is requested (the window closed, Host::RequestQuit), or `maxFrames`
    // frames ran when it is positive. Returns the number of frames run.
    int Run(int maxFrames = 0);

private:
    ApplicationOptions _options;
    FramePace _pace;
    std::chrono::steady_clock::time_point _next;  // when the next paced frame is due
    std::unique_ptr<Host> _host;
    std::unique_ptr<Display> _display;
};

}  // namespace Engine
