#include "game/player/LevelWatch.h"

#include "engine/app/Display.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/FileReads.h"
#include "engine/core/World.h"
#include "engine/platform/FileWatcher.h"
#include "game/player/LevelSource.h"

#include <algorithm>
#include <ostream>

namespace Game::Player {
namespace {

// A level opens behind a fade from black: an error in its first seconds shows over the frame the
// previous run ended on, not over the fade.
constexpr double kOpeningSeconds = 2;

// Drops the first `used` answers: a run from a later checkpoint goes on with the rest.
template <class Answer>
void DropUsed(std::vector<Answer>& answers, size_t used) {
    answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(std::min(used, answers.size())));
}

}  // namespace

LevelWatch::LevelWatch(LevelWatchSettings settings, Engine::FileWatcher& watcher)
    : _settings(std::move(settings)), _watcher(watcher) {
    if (!_settings.idle) _settings.idle = _settings.step;
    if (!_settings.load) _settings.load = _settings.step;
}

LevelWatch::~LevelWatch() = default;

PlayResult LevelWatch::Run() {
    PlayResult result;
    while (!_over) {
        PlayAndWait(result);
        // What the run left in the world goes at the end of a frame; the next run starts after it.
        if (!_over && !_settings.load()) _over = true;
    }
    return result;
}

std::vector<std::filesystem::path> LevelWatch::PlayAndWait(PlayResult& result) {
    std::optional<LevelPlayer> player;
    std::vector<std::filesystem::path> changed;
    {
        Engine::FileReadRecorder reads;
        size_t watched = 0;
        // Files are read all through a run (templates and modules load late), and each is
        // watched from the frame it was read in.
        auto follow = [&] {
            if (reads.Files().size() == watched) return;
            watched = reads.Files().size();
            _watcher.Watch(reads.Files());
        };
        player.emplace(_settings.player, _settings.display, _settings.speakers);
        ++_runs;
        result = player->Play([&] {
            follow();
            if (!(player->Started() ? _settings.step() : _settings.load())) {
                _over = true;
                player->Stop();
            } else if (changed = _watcher.Changes(); !changed.empty()) {
                player->Stop("restarted: " + changed.front().string() + " changed");
            }
        });
        follow();
    }
    ResumeFrom(*player);
    if (_settings.player.trace) _settings.player.trace->flush();
    if (_settings.ended) _settings.ended(result);
    if (changed.empty() && !_over) {
        if (result.exitStatus == ExitError) {
            // The level's sounds and timelines stop with it; its picture stays.
            KeepFrame(result);
            player.reset();
            ShowError(result);
        }
        changed = WaitForSave();
    }
    if (_settings.saved && !changed.empty()) _settings.saved(changed, Checkpoint());
    if (player) KeepFrame(result);
    _overlay.reset();
    return changed;
}

void LevelWatch::KeepFrame(const PlayResult& result) {
    if (_settings.display && result.seconds >= kOpeningSeconds) _lastGoodFrame = _settings.display->ReadPixels();
}

std::vector<std::filesystem::path> LevelWatch::WaitForSave() {
    for (;;) {
        if (!_settings.idle()) {
            _over = true;
            return {};
        }
        if (std::vector<std::filesystem::path> changed = _watcher.Changes(); !changed.empty()) return changed;
    }
}

void LevelWatch::ShowError(const PlayResult& result) {
    const std::filesystem::path resources = _settings.player.contentRoot / Engine::CatalogSettings{}.resourceFolder;
    _overlay.emplace(Engine::World::Current(), DescribeError(result.reason, LevelFile(), resources), _lastGoodFrame);
}

void LevelWatch::ResumeFrom(const LevelPlayer& player) {
    LevelPlayerSettings& next = _settings.player;
    next.checkpoint = player.Checkpoint();
    DropUsed(next.chooseNames, player.AnswersBeforeCheckpoint());
    DropUsed(next.chooseIndices, player.AnswersBeforeCheckpoint());
    // Scripted taps and the game clock start again with each run.
}

std::string LevelWatch::LevelFile() const {
    const std::string& level = _settings.player.level;
    std::error_code error;
    if (std::filesystem::is_regular_file(level, error)) return level;
    const Engine::CatalogFile catalog =
        Engine::ReadCatalogFile(_settings.player.contentRoot, Engine::CatalogSettings{}.catalogFile);
    const Engine::CatalogEntry* entry = FindEntry(level, catalog);
    return entry ? entry->shownFile : level;
}

}  // namespace Game::Player
