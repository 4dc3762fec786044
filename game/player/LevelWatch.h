#pragma once
// Plays a level again whenever a file that its run read (the level, a module it requires, the
// catalogue, a template, a text sheet, a sprite) is saved: from the checkpoint it was last at, in
// the same display, with the answers it had not used yet before that checkpoint. A run that ends
// with an error leaves its last good frame on screen with the error over it until the next save.
#include "game/player/ErrorOverlay.h"
#include "game/player/LevelPlayer.h"

#include <functional>
#include <memory>
#include <optional>

namespace Engine {
class FileWatcher;
class Texture;
}  // namespace Engine

namespace Game::Player {

struct LevelWatchSettings {
    LevelPlayerSettings player;
    Engine::Display* display = nullptr;
    std::shared_ptr<Engine::IAudioBackend> speakers;  // shared by the runs; null: sounds are only traced
    // One frame; false ends the watch (the window was closed, a test has seen enough).
    std::function<bool()> step;
    // Called instead of `step` between runs and while a run loads its scene, before its level
    // starts; empty: `step`. A window steps these frames as fast as it can: nobody needs to watch
    // a load at the window's pace, and the next run should show within a few frames of the save.
    std::function<bool()> load;
    // Called instead of `step` while a finished run waits for a save; empty: `step`. A session
    // without a window waits on the watcher here rather than spinning frames.
    std::function<bool()> idle;
    // Told how each run ended, as soon as it has.
    std::function<void(const PlayResult& result)> ended;
    // Told which saved files start the next run, and from which checkpoint.
    std::function<void(const std::vector<std::filesystem::path>& changed, int32_t checkpoint)> saved;
};

class LevelWatch {
public:
    LevelWatch(LevelWatchSettings settings, Engine::FileWatcher& watcher);
    ~LevelWatch();
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    // Plays and plays again until `step` or `idle` says to stop; how the last run ended.
    PlayResult Run();

    // The error on screen while a failed run waits for a save; null otherwise.
    const ErrorOverlay* Overlay() const { return _overlay ? &*_overlay : nullptr; }
    // Where the next run starts.
    int32_t Checkpoint() const { return _settings.player.checkpoint; }
    // Runs started so far.
    int Runs() const { return _runs; }

private:
    // One run, and the wait for a save after it when it ended by itself: the files whose save
    // starts the next run (none when the watch is over).
    std::vector<std::filesystem::path> PlayAndWait(PlayResult& result);
    std::vector<std::filesystem::path> WaitForSave();
    // The frame on screen now becomes the one an error shows over, unless it is the run's opening.
    void KeepFrame(const PlayResult& result);
    void ShowError(const PlayResult& result);
    void ResumeFrom(const LevelPlayer& player);
    std::string LevelFile() const;

    LevelWatchSettings _settings;
    Engine::FileWatcher& _watcher;
    std::optional<ErrorOverlay> _overlay;
    std::shared_ptr<const Engine::Texture> _lastGoodFrame;
    bool _over = false;
    int _runs = 0;
};

}  // namespace Game::Player
