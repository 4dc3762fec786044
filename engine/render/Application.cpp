/*
 * Owns a Host and its Display and steps the host until it is asked to quit or a frame limit is
 * reached. Only window mode gets a real clock and paced frames; the other modes run on a virtual
 * clock without sleeping.
 */
#include "engine/render/Application.h"

#include "engine/loop/Host.h"

#include <chrono>
#include <thread>

namespace Engine {
namespace {

std::unique_ptr<Clock> ClockFor(DisplayMode mode) {
    if (mode == DisplayMode::Window) return std::make_unique<RealClock>();
    return std::make_unique<VirtualClock>();
}

}  // namespace

Application::Application(ApplicationSettings settings) : settings_(std::move(settings)) {
    // Auto is settled before anything else, because ClockFor and Run only compare the mode with
    // Window.
    settings_.display.mode = Display::Resolve(settings_.display.mode);
    host_ = std::make_unique<Host>(ClockFor(settings_.display.mode));
    display_ = std::make_unique<Display>(*host_, settings_.display);
}

// The display unhooks itself from the host, so it goes first.
Application::~Application() { display_.reset(); }

int Application::Run(int maxFrames) {
    bool paced = settings_.display.mode == DisplayMode::Window && settings_.framesPerSecond > 0;
    // The 1 just avoids a division by zero when unpaced; at 60 frames per second the period is
    // about 16.7 ms.
    auto period = std::chrono::duration<double>(1.0 / (paced ? settings_.framesPerSecond : 1));
    auto next = std::chrono::steady_clock::now();
    int frames = 0;
    // A maxFrames of zero or less means no limit.
    while (!host_->QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        host_->Step();
        ++frames;
        if (!paced) continue;
        // The deadline moves on from the previous deadline, not from now, so small oversleeps do
        // not add up.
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
