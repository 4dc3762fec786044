#pragma once
// Runs the game as its executable does: the first scene (which holds the game context) loaded from
// the content, frames until the player quits, closes the window, the input script fails or the
// time runs out. Without a display nothing is drawn and taps only hit-test the layout. What
// happens can be written as a JSON-lines trace (the level's events and the game's own).
#include "engine/audio/IAudioBackend.h"
#include "game/session/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Display;
}

namespace Game::Session {

inline constexpr int ExitQuit = 0;
inline constexpr int ExitError = 2;  // a script error, a step that could not act, the time ran out
inline constexpr int ExitUsage = 64;

struct GameSessionSettings {
    std::filesystem::path contentRoot = "content";
    std::string firstScene = "Splash";
    std::string language;
    bool log = false;
    std::filesystem::path dataDir;  // where the save lives; empty: the application data directory
    // Steps of the player's script; with none the game waits for real input.
    std::optional<std::vector<InputStep>> input;
    double stepTimeout = 30;  // game seconds a step may wait before the run fails
    double maxSeconds = 0;    // game time; 0: no limit
    double screenshotEvery = 0;
    std::filesystem::path screenshotFolder;
    std::filesystem::path screenshotAtEnd;
    std::ostream* trace = nullptr;   // one JSON object per line; none when null
    std::ostream* errors = nullptr;  // the run's own error lines; standard error when null
};

struct SessionResult {
    int exitStatus = ExitError;
    std::string reason;
    double seconds = 0;
    int64_t frames = 0;
};

class GameSession {
public:
    // Lives inside the current Host, with the display it draws on (null: none).
    explicit GameSession(GameSessionSettings settings, Engine::Display* display = nullptr,
                         std::unique_ptr<Engine::IAudioBackend> speakers = nullptr);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs frames with `step` (one Host::Step when empty) until the run ends. Call once.
    SessionResult Run(const std::function<void()>& step = {});

private:
    struct RunState;
    std::unique_ptr<RunState> _run;
};

}  // namespace Game::Session
