#pragma once
// What the level player and the game session record of a run besides its events: the sounds the
// game played and stopped, as trace events, and the frames asked for as PNG files.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {
class Display;
}

namespace Game::Player {

class LevelTrace;
class TracingAudioBackend;

class SoundTracer {
public:
    explicit SoundTracer(const TracingAudioBackend& sounds) : _sounds(sounds) {}
    // Writes a "sound" event for each play and a "soundStop" for each stop since the last call.
    void Trace(LevelTrace& trace);

private:
    const TracingAudioBackend& _sounds;
    size_t _plays = 0;
    size_t _stops = 0;
};

struct ScreenshotSettings {
    double every = 0;  // game seconds between frames into `folder`; 0: none
    std::filesystem::path folder;
    std::filesystem::path atEnd;  // the last frame; empty: none
};

// Without a display nothing is drawn, so nothing is written.
class Screenshots {
public:
    Screenshots(ScreenshotSettings settings, Engine::Display* display)
        : _settings(std::move(settings)), _display(display) {}

    // The frame "frame-NNNNNN.png" (the trace's frame) when one is due; the error when it could not be
    // written.
    std::optional<std::string> TakeDue(const LevelTrace& trace);
    // The last frame, when asked for; the error when it could not be written.
    std::optional<std::string> TakeLast();

private:
    std::optional<std::string> Save(const std::filesystem::path& file);

    ScreenshotSettings _settings;
    Engine::Display* _display;
    double _next = 0;
};

}  // namespace Game::Player
