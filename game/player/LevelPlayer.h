#pragma once
// Plays one level in the game's own gameplay scene, for level authors and tests, then frames until
// the level ends. Choices are answered from the settings, taps are scripted, and what happens can
// be written as a JSON-lines trace.
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Math.h"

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

namespace Game::Player {

// Exit statuses of the level player.
inline constexpr int ExitCompleted = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitError = 2;  // a script error, or the time ran out
inline constexpr int ExitTranscriptDiffers = 3;  // the trace differs from the expected transcript
inline constexpr int ExitQuit = 4;  // the window was closed before the outcome
inline constexpr int ExitUsage = 64;

enum class StopWhen {
    Outcome,  // at the first "lvcom" or "levelfail"
    End,      // once the level's timelines have all ended after its outcome (or at the time limit)
};

struct ScriptedTap {
    Engine::Vec2 screen;  // pixels from the top left
    double seconds = 0;   // game time at which the tap lands
};

struct LevelPlayerSettings {
    std::string level;  // a .lua file, or a level's address in the content catalogue
    int32_t checkpoint = 1;
    // Answers to the choices, in the order they are offered: option names, or 1-based positions.
    // With neither, a choice waits for a real tap when `realTaps`, or for the scripted `taps` while
    // one is still to come and a display takes them (headless as in a window), and is an error
    // otherwise.
    std::vector<std::string> chooseNames;
    std::vector<int> chooseIndices;
    bool realTaps = false;
    std::vector<ScriptedTap> taps;
    StopWhen stopWhen = StopWhen::Outcome;
    double maxSeconds = 300;  // game time
    std::filesystem::path contentRoot = "content";  // must hold the "Gameplay" scene
    std::string language;  // a language name or code; empty keeps English
    // A content problem (an unknown actor, point, text, ...) ends the run as an error; otherwise
    // it is reported and the level goes on as the game would.
    bool strict = false;
    // A frame every `screenshotEvery` seconds of game time into `screenshotFolder` (0: none), and
    // the last frame into `screenshotAtEnd` (empty: none). PNG.
    double screenshotEvery = 0;
    std::filesystem::path screenshotFolder;
    std::filesystem::path screenshotAtEnd;
    std::ostream* trace = nullptr;   // one JSON object per line; none when null
    std::ostream* errors = nullptr;  // the player's own error lines; standard error when null
};

struct PlayResult {
    int exitStatus = ExitError;
    std::string reason;  // one line: how the run ended
    double seconds = 0;  // game time played
    int64_t frames = 0;
};

class LevelPlayer {
public:
    // Lives inside the current Host. Without a display, taps and screenshots are ignored; without
    // speakers, sounds are only traced.
    explicit LevelPlayer(LevelPlayerSettings settings, Engine::Display* display = nullptr,
                         std::shared_ptr<Engine::IAudioBackend> speakers = nullptr);
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    // Loads the gameplay scene with the level in place of the player's progress (the save and
    // the preferences in a throw-away folder), then runs frames with `step` (one Host::Step when
    // empty) until the level ends as the settings say. Times and frames count from the level's
    // start. Call once; going away, the player removes what the play added to the world, so that
    // another one can play in the same host and display.
    PlayResult Play(const std::function<void()>& step = {});
    // Ends Play before its next frame (from `step`), as a closed window does; `reason`, when
    // given, is the run's reason in place of the closed window's.
    void Stop(std::string reason = {});
    // The checkpoint the level last reached (the one it started from until it reaches another).
    int32_t Checkpoint() const;
    // How many of the settings' answers were used before the level reached Checkpoint(): a run
    // from that checkpoint goes on with the rest.
    size_t AnswersBeforeCheckpoint() const;
    // False while the gameplay scene loads, true from the level's start.
    bool Started() const;

private:
    struct Run;
    std::unique_ptr<Run> run;
};

}  // namespace Game::Player
