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

Application::Application(ApplicationSettings settings) : _settings(std::move(settings)) {
    _settings.display.mode = Display::Resolve(_settings.display.mode);
    _host = std::make_unique<Host>(ClockFor(_settings.display.mode));
    _display = std::make_unique<Display>(*_host, _settings.display);
}

// The display unhooks itself from the host, so it goes first.
Application::~Application() { _display.reset(); }

int Application::Run(int maxFrames) {
    bool paced = _settings.display.mode == DisplayMode::Window && _settings.framesPerSecond > 0;
    auto next = std::chrono::steady_clock::now();
    int frames = 0;
    while (!_host->QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        _host->Step();
        ++frames;
        if (!paced) continue;
        // Nobody sees a hidden window's frames, so the game needs fewer of them.
        int rate = _display->Showing() ? _settings.framesPerSecond : _settings.hiddenFramesPerSecond;
        auto period = std::chrono::duration<double>(1.0 / std::max(1, rate));
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        auto now = std::chrono::steady_clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;  // behind: do not try to catch up with a burst of frames
    }
    return frames;
}

}  // namespace Engine
