#include "engine/app/Application.h"

#include "engine/loop/Host.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine {
namespace {

std::unique_ptr<Clock> ClockFor(DisplayMode mode) {
    if (mode == DisplayMode::Window) return std::make_unique<RealClock>();
    return std::make_unique<VirtualClock>();
}

}  // namespace

Application::Application(ApplicationOptions options)
    : _options(std::move(options)), _pace(_options.pace), _next(std::chrono::steady_clock::now()) {
    _options.display.mode = Display::Resolve(_options.display.mode);
    _host = std::make_unique<Host>(ClockFor(_options.display.mode));
    _display = std::make_unique<Display>(*_host, _options.display);
}

// The display unhooks itself from the host, so it goes first.
Application::~Application() { _display.reset(); }

int Application::Run(int maxFrames) {
    using std::chrono::steady_clock;
    bool paced = _options.display.mode == DisplayMode::Window && _options.pace.framesPerSecond > 0;
    int frames = 0;
    while (!_host->QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        _host->Step();
        ++frames;
        if (!paced) continue;
        auto period = std::chrono::duration<double>(_pace.After(_display->Showing(), _display->FrameChanged()));
        _next += std::chrono::duration_cast<steady_clock::duration>(period);
        auto now = steady_clock::now();
        if (_next <= now) {
            _next = now;  // behind: do not try to catch up with a burst of frames
        } else if (_pace.Slowed()) {
            _display->WaitForInput(std::chrono::duration<double>(_next - now).count());
            _next = std::min(_next, steady_clock::now());  // input came: the next frame takes it now
        } else {
            std::this_thread::sleep_until(_next);
        }
    }
    return frames;
}

}  // namespace Engine
