/*
 * Drives a LevelWatch through whole sessions on a temporary copy of a small level. Each simulated
 * frame steps the engine and advances a fake clock, which is the only time the file watcher sees.
 * A test hands Watch a callback that saves files at chosen frames and returns false to end the
 * session. The outcome is then judged from the results collected as runs end and from the JSON
 * lines that the runs add to one shared trace.
 */
#include "engine/app/Display.h"
#include "engine/platform/FileWatcher.h"
#include "engine/ui/Image.h"
#include "game/player/LevelWatch.h"
#include "runtime/timeline/TimelineTrace.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/TempFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace Game::Player;
using Quill::Timeline::TimelineTrace;

// A level that prints what its module says, reaches checkpoint 2 when it starts from 1, and
// completes after the module's wait.
constexpr const char* kLevel = R"(local steps = require("modules/steps")
local tf = timelineFactory

function load() assetLoader:RequestTemplate("Box") end

function PlayById(id)
    print(steps.greeting .. " from " .. id)
    local timeline = tf:Sequence()
    if id == 1 then
        timeline:Add(tf:WaitSeconds(0.2))
        timeline:Add(tf:DoChangeLevelCurrentPoint(2))
    end
    timeline:Add(tf:WaitSeconds(steps.wait))
    timeline:Add(tf:LevelCompleted())
    timeline:Execute()
end
)";

// The level player's tests' content (the gameplay scene and what it needs; its catalogue names the
// "Box" template), copied so that the tests can save its files.
constexpr const char* kFixtures = "tests/game/session/fixtures";

// Builds the Lua module the level requires: Module("hi") returns a table with greeting "hi" and
// wait 0.500000. The greeting goes in unescaped, so it must hold no quotes or backslashes.
std::string Module(const std::string& greeting, double wait = 0.5) {
    return "return { greeting = \"" + greeting + "\", wait = " + std::to_string(wait) + " }\n";
}

class LevelWatchTest : public Testing::EngineFixture {
protected:
    // The initializer reads folder, so folder must stay declared before root. The writes come
    // after the copy and the new directory because an ofstream creates no directories.
    LevelWatchTest() : root(fs::weakly_canonical(folder.Path())) {
        fs::copy(kFixtures, root, fs::copy_options::recursive);
        fs::create_directories(root / "resources/modules");
        Write("levels/watched.lua", kLevel);
        Write("resources/modules/steps.lua", Module("hello"));
    }

    // The temporary stream closes at the end of the statement, so the whole text is handed to the
    // file before the next frame looks at it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file, std::ios::trunc) << text; }

    // Watches until `frame` (called after each frame, with the results so far) returns false.
    PlayResult Watch(const std::function<bool(const LevelWatch&)>& frame, LevelPlayerSettings player = {}) {
        // These fields replace whatever the caller passed; the others, such as chooseNames, come
        // through as the test set them.
        player.level = (root / "levels/watched.lua").string();
        player.contentRoot = root;
        player.maxSeconds = 10;
        player.trace = &trace;
        player.errors = &errors;
        LevelWatchSettings settings;
        settings.player = std::move(player);
        settings.display = display.get();
        settings.step = [&] {
            host.Step();
            // The clock moves only here and in load, so 100 ms of quiet take 6 frames (6 x 16.667
            // ms = 100.002 ms).
            clock += kFrame;
            ++frames;
            // Run n must have traced its "play" line by the time its frames come through step.
            // Fewer lines than runs means that a frame of the level passed before its start, and
            // the flag then stays set.
            levelFramesBeforeStart |= Lines("play").size() < static_cast<size_t>(watch->Runs());
            // The cap ends a session that never reaches its goal after 3000 frames, about 50
            // simulated seconds. Watch doesn't reset the count, so a test that calls it repeatedly
            // has to.
            return frames < 3000 && frame(*watch);
        };
        settings.load = [&] {
            host.Step();
            clock += kFrame;
            ++loadFrames;
            return true;
        };
        settings.ended = [&](const PlayResult& result) { results.push_back(result); };
        // The new LevelWatch is in place before Run starts, so the step callback can dereference
        // watch. An earlier one is destroyed first, while the watcher is kept.
        watch.emplace(std::move(settings), watcher);
        return watch->Run();
    }

    // Parses the whole trace again on each call, so it also sees lines of earlier runs, in the
    // order they were written. An object without "event" yields null there and doesn't match; a
    // line that isn't JSON throws.
    std::vector<nlohmann::json> Lines(const std::string& event) const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);)
            if (nlohmann::json parsed = nlohmann::json::parse(line); parsed["event"] == event) lines.push_back(parsed);
        return lines;
    }
    std::vector<int> PlayedCheckpoints() const {
        std::vector<int> checkpoints;
        for (const auto& line : Lines("play")) checkpoints.push_back(line["checkpoint"]);
        return checkpoints;
    }
    std::vector<std::string> Printed() const {
        std::vector<std::string> printed;
        for (const auto& line : Lines("print")) printed.push_back(line["text"]);
        return printed;
    }

    Testing::TempFolder folder;
    fs::path root;
    // The watcher's quiet time passes with the frames.
    static constexpr std::chrono::microseconds kFrame{16667};
    std::chrono::steady_clock::time_point clock;
    // Reads clock through this, so a test controls the quiet time by stepping frames.
    Engine::FileWatcher watcher{{.quiet = std::chrono::milliseconds(100), .now = [this] { return clock; }}};
    // Null unless a test makes one, and Watch then passes null on to the settings.
    std::unique_ptr<Engine::Display> display;
    // Declared after the watcher and the display it uses, so it is destroyed before them.
    std::optional<LevelWatch> watch;
    std::vector<PlayResult> results;
    std::ostringstream trace;
    std::ostringstream errors;
    int frames = 0;
    int loadFrames = 0;  // the frames between runs and of the gameplay scene's loads
    bool levelFramesBeforeStart = false;
};

// The first run moves from checkpoint 1 to 2 before it completes, so the second must start at 2
// and print the module's new greeting.
TEST_F(LevelWatchTest, ASaveAfterTheRunPlaysAgainFromTheCheckpointItWasLastAtWithTheNewContent) {
    bool saved = false;
    Watch([&](const LevelWatch&) {
        if (results.size() == 1 && !saved) {
            Write("resources/modules/steps.lua", Module("hi"));
            saved = true;
        }
        return results.size() < 2;
    });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].exitStatus, ExitCompleted);
    EXPECT_EQ(results[1].exitStatus, ExitCompleted);
    EXPECT_EQ(PlayedCheckpoints(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Printed(), (std::vector<std::string>{"hello from 1", "hi from 2"}));
    EXPECT_GT(loadFrames, 2) << "the loads and the frame between the runs";
    EXPECT_FALSE(levelFramesBeforeStart);
}

// An editor that empties the file and writes it a frame later saved once: one run, of the whole file.
TEST_F(LevelWatchTest, ASaveInSeveralStepsPlaysAgainOnceWithTheSavedFile) {
    // Counts frames from the first run's end: the file is emptied at 0 and written whole at 1.
    // Going on to 200, about 3.3 s, leaves room for an unwanted third run to show up in the
    // results.
    int sinceSave = 0;
    Watch([&](const LevelWatch&) {
        if (results.size() == 1 && sinceSave == 0) Write("levels/watched.lua", "");
        if (results.size() == 1 && sinceSave == 1) Write("levels/watched.lua", kLevel);
        if (results.size() >= 1) ++sinceSave;
        return sinceSave < 200;
    });
    ASSERT_EQ(results.size(), 2u) << errors.str();
    EXPECT_EQ(results[1].exitStatus, ExitCompleted) << results[1].reason;
    EXPECT_EQ(PlayedCheckpoints(), (std::vector<int>{1, 2}));
}

TEST_F(LevelWatchTest, EveryFileTheRunReadIsWatchedAndNoOtherFile) {
    struct Case {
        const char* file;
        bool restarts;
    };
    for (Case c : {Case{"levels/watched.lua", true}, Case{"resources/modules/steps.lua", true},
                   Case{"templates/Box.json", true}, Case{"catalog.json", true}, Case{"levels/other.lua", false},
                   Case{"resources/modules/unused.lua", false}}) {
        SCOPED_TRACE(c.file);
        // The cases share one fixture, so the results and the frame count start afresh; the
        // callback saves only once exactly one result is in.
        results.clear();
        frames = 0;
        int waited = 0;
        std::ifstream in(root / c.file);
        // An existing file is saved with its own text, so a restart comes from the save and not
        // from different content. A file that can't be opened is created with a Lua comment.
        const std::string text = in ? std::string(std::istreambuf_iterator<char>(in), {}) : "-- new\n";
        Watch([&](const LevelWatch&) {
            if (results.size() == 1 && waited++ == 0) Write(c.file, text);
            // 30 frames are about 0.5 s, well past the 100 ms of quiet, so a restart would have
            // begun by then.
            return results.size() < 2 && waited < 30;
        });
        EXPECT_EQ(results.size(), c.restarts ? 2u : 1u);
    }
}

TEST_F(LevelWatchTest, AnErrorStaysOnScreenOverTheLastGoodFrameUntilASaveFixesIt) {
    Engine::DisplaySettings small;
    small.width = 90;
    small.height = 160;
    small.mode = Engine::DisplayMode::Headless;
    display = std::make_unique<Engine::Display>(host, small);
    // Long enough to show more than the level's opening fade.
    Write("resources/modules/steps.lua", Module("hello", 2.5));
    std::string broken = kLevel;
    broken.replace(broken.find("print("), 0, "missing.call()\n    ");
    std::vector<ErrorText> shown;
    int framesWithError = 0;
    bool broke = false;
    std::vector<uint8_t> lastGoodFrame;
    Watch([&](const LevelWatch& w) {
        if (results.size() == 1 && !broke) {
            Write("levels/watched.lua", broken);
            broke = true;
        }
        if (broke && w.Runs() == 1) {  // the first run's picture until the save is told
            // Overwritten each frame until the second run begins, so it ends up holding the last
            // picture before the restart.
            const std::shared_ptr<Engine::Texture> before = display->ReadPixels();
            lastGoodFrame.assign(before->Pixels().begin(), before->Pixels().end());
        }
        if (const ErrorOverlay* overlay = w.Overlay()) {
            // Keeps only the first error seen, since the overlay is there for many frames.
            if (shown.empty()) shown.push_back(overlay->Error());
            const Engine::Texture* frame = nullptr;
            for (const Engine::Image* image : world().FindAll<Engine::Image>())
                if (image->Owner().Name() == "LastGoodFrame" && image->GetSprite())
                    frame = image->GetSprite()->texture.get();
            EXPECT_TRUE(frame && std::ranges::equal(frame->Pixels(), lastGoodFrame)) << "the last good frame shows";
            // The 20th frame with the error saves the fix; the overlay then stays for the 6 frames
            // of quiet time.
            if (++framesWithError == 20) Write("levels/watched.lua", kLevel);
        }
        return results.size() < 3;
    });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[1].exitStatus, ExitError);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].file, (root / "levels/watched.lua").generic_string());
    EXPECT_EQ(shown[0].line, 7);
    EXPECT_EQ(shown[0].message, "attempt to index a nil value (global 'missing')");
    EXPECT_EQ(framesWithError, 20 + 6) << "the error shows until the save is told (100 ms later), and no longer";
    EXPECT_EQ(results[2].exitStatus, ExitCompleted);
    // The broken run also traced its start at 2, and it failed before it could change the
    // checkpoint, so the fixed run starts at 2 again.
    EXPECT_EQ(PlayedCheckpoints(), (std::vector<int>{1, 2, 2}));
}

TEST_F(LevelWatchTest, ASaveDuringARunStopsItAndTheNextRunUsesTheAnswersLeftAtTheCheckpoint) {
    // A wait of 5 s keeps the first run going when the save comes at frame 30.
    Write("resources/modules/steps.lua", Module("hello", 5));
    LevelPlayerSettings player;
    player.chooseNames = {"a", "b"};
    std::vector<std::string> answers;
    int played = 0;  // frames since the first run's level started
    Watch(
        [&](const LevelWatch& w) {
            const size_t plays = Lines("play").size();
            // Frame 3 comes before the checkpoint changes at 0.2 s (about frame 12), so "a" is
            // already used up when checkpoint 2 is reached. The second run must therefore go on
            // with "b" and not begin the list again.
            if (w.Runs() == 1 && plays == 1 && ++played == 3)
                answers.push_back(TimelineTrace::OfferChoice("first", {"a", "b"}).value());
            if (w.Runs() == 1 && played == 30) Write("templates/Box.json", "{ \"name\": \"Box\" }");
            if (plays == 2 && answers.size() == 1)
                answers.push_back(TimelineTrace::OfferChoice("second", {"a", "b"}).value());
            return w.Runs() < 2 || answers.size() < 2;
        },
        player);
    EXPECT_EQ(PlayedCheckpoints(), (std::vector<int>{1, 2}));
    EXPECT_EQ(answers, (std::vector<std::string>{"a", "b"}));
    ASSERT_FALSE(results.empty());
    // The save comes about 0.5 s in and is told 0.1 s later, so the run ends near 0.6 s, far short
    // of its 5 s wait.
    EXPECT_LT(results[0].seconds, 1) << "the save stopped the first run";
    EXPECT_EQ(results[0].exitStatus, ExitQuit);
    EXPECT_EQ(results[0].reason, "restarted: " + (root / "templates/Box.json").string() + " changed");
}

}  // namespace
