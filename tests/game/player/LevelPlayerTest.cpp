/*
 * Plays whole levels in the test process and checks their exit status, error output and trace. A
 * test fills in settings and hands them to Play, which builds a fresh player; the player runs the
 * level frame by frame and writes one JSON object per event to a stream that the helpers parse. A
 * step function can replace the plain frame step, to act in the middle of a level. Streams and
 * display belong to the fixture and are shared by the plays of a test. The command line's parsing
 * is tested at the end, without a level.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/app/Display.h"
#include "engine/tween/Tweens.h"
#include "game/player/LevelPlayer.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/services/IPoolService.h"
#include "framework/services/Messenger.h"
#include "game/player/PlayerCommandLine.h"
#include "runtime/timeline/TimelineTrace.h"
#include "game/context/LaunchOptions.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

namespace {

using namespace Game::Player;
using Quill::Timeline::TimelineTrace;

// Relative paths, so the tests have to run from the folder that holds `tests` and `content`.
constexpr const char* kContent = "tests/game/session/fixtures";
constexpr const char* kTiny = "tests/game/session/fixtures/levels/tiny.lua";

// The fixture level starts a different behaviour at each checkpoint.
class LevelPlayerTest : public Testing::EngineFixture {
protected:
    // The limit of 5 s is game time and ends levels that never reach an outcome. Both streams
    // collect over all plays of a test, so one that plays again has to clear them first if it
    // wants to read only the newer play.
    LevelPlayerSettings Settings(int checkpoint, std::string level = kTiny) {
        LevelPlayerSettings settings;
        settings.level = std::move(level);
        settings.checkpoint = checkpoint;
        settings.contentRoot = kContent;
        settings.maxSeconds = 5;
        settings.trace = &trace;
        settings.errors = &errors;
        return settings;
    }

    // A step function takes over the stepping, so it has to call host.Step() itself or the level
    // stands still.
    PlayResult Play(LevelPlayerSettings settings, const std::function<void()>& step = {}) {
        LevelPlayer player(std::move(settings), display);
        return player.Play(step);
    }

    // Parsing throws on a line that is not valid JSON, so a malformed trace fails the test that
    // reads it.
    std::vector<nlohmann::json> TraceLines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& line : TraceLines()) events.push_back(line["event"]);
        return events;
    }
    // Gives JSON null when the event never came, which tests use to check that something did not
    // happen. After several plays without clearing, this is the line of the earliest one.
    nlohmann::json FirstLine(const std::string& event) const {
        for (const auto& line : TraceLines())
            if (line["event"] == event) return line;
        return nullptr;
    }

    std::ostringstream trace;
    std::ostringstream errors;
    // A small frame in memory, for the screenshot tests.
    std::unique_ptr<Engine::Display> SmallHeadlessDisplay() {
        // 90 x 160 keeps the 9:16 shape of a phone screen while leaving few pixels to draw.
        Engine::DisplaySettings small;
        small.width = 90;
        small.height = 160;
        small.mode = Engine::DisplayMode::Headless;
        return std::make_unique<Engine::Display>(host, small);
    }

    // Not owned: a test that sets it keeps the display in a local variable that outlives its calls
    // to Play. Null plays without any display.
    Engine::Display* display = nullptr;
};

TEST_F(LevelPlayerTest, ExitStatusFollowsHowTheLevelEnds) {
    struct Case {
        int checkpoint;
        int status;
        const char* reason;
    };
    // The number is the checkpoint the level starts from, and the reason need only contain the
    // text. Checkpoint 4 never ends by itself, so it runs into the limit set in Settings.
    const Case cases[] = {
        {1, ExitCompleted, "level completed"},         {2, ExitFailed, "level failed"}, {3, ExitError, "script error"},
        {4, ExitError, "no outcome within 5 seconds"}, {5, ExitError, "ended without"},
    };
    for (const Case& c : cases) {
        PlayResult result = Play(Settings(c.checkpoint));
        EXPECT_EQ(result.exitStatus, c.status) << c.checkpoint << ": " << result.reason;
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.checkpoint << ": " << result.reason;
    }
}

// The game replays levels in one process: a play leaves no services, listeners or objects behind,
// and the next one plays as if it were the first.
TEST_F(LevelPlayerTest, ASecondPlayInTheProcessStartsClean) {
    using Kestra::Services::ServiceLocator;
    // Taken before the first play, since the scene may hold objects of its own; the play must
    // bring the count back to this, not to zero.
    const size_t roots = world().ActiveScene().RootObjects().size();
    PlayResult first = Play(Settings(1));
    // A copy, because the stream is emptied before the second play.
    const std::string firstTrace = trace.str();

    EXPECT_EQ(ServiceLocator::GetService<Kestra::Pools::IPoolService>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetService<Kestra::Localization::ILocalizationService>(), nullptr);
    // Has to exist before the table is printed, since it catches the print from the log.
    Engine::LogCapture table;
    Kestra::EventSystem::Messenger::PrintEventTable();
    for (const char* event : {"lvcom", "levelfail", "stopplaying", "LevelCurrentPointChange", "LevelNextProgress"})
        EXPECT_FALSE(table.Contains(event)) << event << " still has listeners";
    Step();  // the first play's objects are destroyed at the end of a frame
    EXPECT_EQ(world().ActiveScene().RootObjects().size(), roots);

    trace.str("");
    PlayResult second = Play(Settings(1));
    EXPECT_EQ(second.exitStatus, first.exitStatus);
    // The traces are compared as a whole, with their times and frame numbers, so these must start
    // anew with each play as well.
    EXPECT_EQ(trace.str(), firstTrace);
}

// What a level started ends with its run: the next play in the process sees none of its timers
// (a bubble's hiding would fire 1.4 s into it), bubbles or glides.
TEST_F(LevelPlayerTest, NothingALevelStartedOutlivesItsRun) {
    LevelPlayerSettings settings = Settings(1, "tests/game/session/fixtures/levels/leftovers.lua");
    // The level plays on the real content here, not on the fixtures' content that Settings names.
    settings.contentRoot = "content";
    const size_t roots = world().ActiveScene().RootObjects().size();
    EXPECT_EQ(Play(settings).exitStatus, ExitCompleted);
    // The run ends before the bubble's hiding is due, so that timer is still pending when the
    // level stops.
    EXPECT_EQ(FirstLine("dialogHidden"), nullptr);
    // Checked before any further frame: the tweens must be gone when Play returns, while the
    // objects need one more step.
    EXPECT_EQ(Engine::Tweens::Manager().ActiveCount(), 0u);
    Step();
    EXPECT_EQ(world().ActiveScene().RootObjects().size(), roots);

    const std::string firstTrace = trace.str();
    trace.str("");
    EXPECT_EQ(Play(settings).exitStatus, ExitCompleted);
    EXPECT_EQ(trace.str(), firstTrace);
}

// A win saves, as in the game; the save goes to a folder of the run's own, never to the player's.
TEST_F(LevelPlayerTest, APlayKeepsItsSaveInAFolderOfItsOwnAndRemovesIt) {
    // Plays the part of the player's own save folder, so a save that went astray would turn up in
    // it.
    Testing::TempFolder players;
    const char* previous = std::getenv("QUILL_DATA_DIR");
    // The value is copied because the pointer from getenv may no longer hold once setenv has
    // changed the variable.
    const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("QUILL_DATA_DIR", players.Path().c_str(), 1);
    std::filesystem::path during;
    PlayResult result = Play(Settings(1), [&] {
        // Read while the level runs, as the folder is set only for that time; the last check of
        // the test finds the option empty again.
        during = Game::LaunchOptions::Current().dataDir;
        host.Step();
    });
    // Put back before the checks, so that an ASSERT leaving the test early cannot leave the
    // variable changed. One that was not set before is removed, not set to an empty text.
    kept ? ::setenv("QUILL_DATA_DIR", kept->c_str(), 1) : ::unsetenv("QUILL_DATA_DIR");
    EXPECT_EQ(result.exitStatus, ExitCompleted);
    EXPECT_NE(FirstLine("saveWritten"), nullptr);
    ASSERT_FALSE(during.empty());
    EXPECT_NE(during, players.Path());
    // The folder must have been a different one and be gone by now, and the last lines check that
    // nothing was written to the player's.
    EXPECT_FALSE(std::filesystem::exists(during));
    EXPECT_TRUE(std::filesystem::is_empty(players.Path()));
    EXPECT_TRUE(Game::LaunchOptions::Current().dataDir.empty());
}

TEST_F(LevelPlayerTest, ALevelEndsOnTheFrameOfItsOutcome) {
    PlayResult result = Play(Settings(1));
    // Time is counted in the level's seconds, with one and a half frames of 1/60 s as tolerance.
    EXPECT_NEAR(result.seconds, 1.0, 1.5 / 60);
    // Without an outcome the play lasts exactly as long as the limit allows.
    EXPECT_NEAR(Play(Settings(4)).seconds, 5.0, 1.5 / 60);
}

TEST_F(LevelPlayerTest, UntilEndPlaysOnAfterTheOutcomeWithItsStatus) {
    LevelPlayerSettings settings = Settings(6);
    // Gives the time of the outcome with the default stop. The second play goes on to the end of
    // the script, one second later, and must keep the status of the win.
    double outcome = Play(settings).seconds;
    settings.stopWhen = StopWhen::End;
    PlayResult result = Play(settings);
    EXPECT_EQ(result.exitStatus, ExitCompleted);
    EXPECT_NEAR(result.seconds - outcome, 1.0, 1.5 / 60);
}

TEST_F(LevelPlayerTest, AQuitEndsThePlay) {
    PlayResult result = Play(Settings(4), [this] {
        // Checkpoint 4 has no outcome, so without this the play would go on to its limit and end
        // with ExitError, not ExitQuit.
        if (Engine::Time::FrameCount() == 10) host.RequestQuit();
        host.Step();
    });
    EXPECT_EQ(result.exitStatus, ExitQuit);
    EXPECT_EQ(result.reason, "quit before the level ended");
}

TEST_F(LevelPlayerTest, ScriptErrorsNameTheChunkLineAndTraceback) {
    EXPECT_EQ(Play(Settings(3)).exitStatus, ExitError);
    // The number is a line of the fixture script, so adding or removing lines above it there
    // changes what is expected here.
    EXPECT_NE(errors.str().find("Stage:15:"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("traceback"), std::string::npos) << errors.str();

    // Emptied so that the search below cannot find the `Stage:` of the first play.
    errors.str("");
    EXPECT_EQ(Play(Settings(1, "tests/game/session/fixtures/levels/broken.lua")).exitStatus, ExitError);
    EXPECT_NE(errors.str().find("Stage:"), std::string::npos) << errors.str();
}

TEST_F(LevelPlayerTest, ALevelByCatalogueAddressAndAMissingOne) {
    // No file has this name, so the level is looked up as an address in the catalogue; the next
    // name is neither.
    EXPECT_EQ(Play(Settings(1, "Tiny")).exitStatus, ExitCompleted);
    PlayResult missing = Play(Settings(1, "Nowhere"));
    EXPECT_EQ(missing.exitStatus, ExitError);
    EXPECT_NE(errors.str().find("no level file or catalogue address \"Nowhere\""), std::string::npos);
}

TEST_F(LevelPlayerTest, TheTraceHasTheLevelEventsWithTheirArguments) {
    Play(Settings(1));
    // The gameplay scene's own events come with the level's: the header shown, the victory view
    // shown with its sound, and the win's save, which is written in the background, once the play
    // ends.
    const std::vector<std::string> expected = {"play",  "levelStarted", "viewShown", "LevelCurrentPointChange",
                                               "LevelNextProgress", "sound", "lvcom", "viewShown",
                                               "sound", "saveWritten", "end"};
    // The whole list is compared, so an additional event, a lost one or a changed order fails the
    // test.
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(FirstLine("LevelCurrentPointChange")["point"], 2);
    EXPECT_EQ(FirstLine("LevelNextProgress")["progress"], 0.5);
    EXPECT_EQ(FirstLine("sound")["name"], "Success");
    nlohmann::json completed = FirstLine("lvcom");
    EXPECT_NEAR(completed["t"].get<double>(), 1.0, 1.5 / 60);
    // The win comes after one second, about 60 frames; the bound only has to show that frames are
    // counted from the start of the play.
    EXPECT_GT(completed["frame"].get<int>(), 55);
    EXPECT_EQ(FirstLine("end")["status"], ExitCompleted);
}

TEST_F(LevelPlayerTest, WaitAnyGoesOnAtTheFrameAfterAChildDoneAtOnce) {
    Play(Settings(8));
    std::vector<std::pair<std::string, int>> frames;
    for (const auto& line : TraceLines())
        if (line["event"] == "LevelCurrentPointChange" || line["event"] == "LevelNextProgress")
            frames.emplace_back(line["event"], line["frame"]);
    // The list must have its three entries before they are indexed. The first two events share a
    // frame, and the third comes exactly one frame later, even though a child was done at once.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].second, frames[1].second);
    EXPECT_EQ(frames[2].second, frames[1].second + 1);
}

TEST_F(LevelPlayerTest, AScriptReachesTheStageViewListsAndReleasesItsTemplates) {
    // The last spawn fails: its template went with the loader.
    EXPECT_EQ(Play(Settings(9)).exitStatus, ExitError);
    // The script must get past its look at the stage view's lists, so the error has to be the one
    // about `Box` and not an earlier one. The level never completes.
    EXPECT_EQ(errors.str().find("Lid is not a point"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("Box"), std::string::npos) << errors.str();
    EXPECT_EQ(FirstLine("lvcom"), nullptr);
}

// The line of the fixture that names `name`, as the problem should report it.
int LineNaming(const std::string& file, const std::string& name) {
    // Looks for the name inside double quotes, so a longer name that contains it does not match.
    // Lines count from 1, the first match wins, and 0 means the name is not there. A name must
    // therefore not appear in quotes above the line that makes the mistake.
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);)
        if (++number && line.find('"' + name + '"') != std::string::npos) return number;
    return 0;
}

TEST_F(LevelPlayerTest, ContentMistakesAreReportedWhereTheScriptMadeThem) {
    constexpr const char* kMistakes = "tests/game/session/fixtures/levels/mistakes.lua";
    struct Case {
        int checkpoint;
        const char* kind;
        const char* name;
        const char* suggestion;
        int status;  // without --strict: what the game's own handling gives
    };
    // Each name is a near miss of a real one, which the report should suggest: `Mria` gives
    // `Mira`. For `Pim` the suggestion is expected to be empty. The status is that of a play that
    // is not strict; there a wrong skin or template already ends the level with an error, while
    // the other mistakes let it complete.
    const Case cases[] = {
        {1, "actor", "Mria", "Mira", ExitCompleted},       {2, "stage point", "Raod", "Road", ExitCompleted},
        {3, "map object", "Ripplez", "Ripples", ExitCompleted}, {4, "animation", "wlak", "walk", ExitCompleted},
        {5, "skin", "festivl", "festival", ExitError},     {6, "sound", "Sucess", "Success", ExitCompleted},
        {7, "icon", "IconPwa", "IconPaw", ExitCompleted},  {8, "text", "l1_mira_hmoe", "l1_mira_home", ExitCompleted},
        {9, "template", "Pim", "", ExitError},
    };
    for (const Case& c : cases) {
        for (bool strict : {false, true}) {
            // FirstLine takes the earliest match, so the problem of the case before would be read
            // again if the trace were not emptied.
            trace.str("");
            errors.str("");
            LevelPlayerSettings settings = Settings(c.checkpoint, kMistakes);
            settings.contentRoot = "content";
            settings.chooseNames = {"a"};
            // The same mistakes in strict mode must all end in ExitError. The reported problem has
            // to be identical in both modes, as the checks below do not look at the flag.
            settings.strict = strict;
            EXPECT_EQ(Play(settings).exitStatus, strict ? ExitError : c.status) << c.name << (strict ? " strict" : "");
            nlohmann::json problem = FirstLine("problem");
            // Ends the test here, since the lines below read the fields of the problem.
            ASSERT_NE(problem, nullptr) << c.name;
            EXPECT_EQ(problem["kind"], c.kind);
            EXPECT_EQ(problem["name"], c.name);
            EXPECT_EQ(problem["suggestion"], c.suggestion);
            EXPECT_EQ(problem["chunk"], "Stage");
            EXPECT_EQ(problem["line"], LineNaming(kMistakes, c.name)) << c.name;
            const std::string place = "Stage:" + std::to_string(LineNaming(kMistakes, c.name)) + ": ";
            EXPECT_NE(errors.str().find(place), std::string::npos) << errors.str();
        }
    }
}

TEST_F(LevelPlayerTest, AMissingModuleSaysWhereItWasLookedFor) {
    EXPECT_EQ(Play(Settings(1, "tests/game/session/fixtures/levels/missing-module.lua")).exitStatus, ExitError);
    // The message must give the line of the require, the name asked for, the extensions tried and
    // the folder searched, so an author can see where the file should be.
    EXPECT_NE(errors.str().find("Stage:2: module 'modules/nowhere' not found"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("looked for modules/nowhere with no extension, .lua, .txt and .json in "
                                "tests/game/session/fixtures/resources"),
              std::string::npos)
        << errors.str();
}

TEST_F(LevelPlayerTest, PrintReachesTheAuthor) {
    Play(Settings(10));
    // The arguments are joined by a tab, as Lua's print does. The trace keeps the text alone; the
    // error stream gets it with a line break.
    EXPECT_EQ(FirstLine("print")["text"], "checkpoint\t10");
    EXPECT_NE(errors.str().find("checkpoint\t10\n"), std::string::npos) << errors.str();
}

TEST_F(LevelPlayerTest, AnAddressTheCatalogueLacksIsReportedAtItsRequest) {
    LevelPlayerSettings settings = Settings(1, "tests/game/session/fixtures/levels/unknown-address.lua");
    settings.contentRoot = "content";
    // The request fails for good, so the play ends in an error even without strict mode.
    EXPECT_EQ(Play(settings).exitStatus, ExitError);
    nlohmann::json problem = FirstLine("problem");
    ASSERT_NE(problem, nullptr);
    // The kind is `address`, and the line is that of the request itself; `Gardn` is one letter
    // short of the suggested `Garden`.
    EXPECT_EQ(problem["kind"], "address");
    EXPECT_EQ(problem["suggestion"], "Garden");
    EXPECT_EQ(problem["line"], 2);
    EXPECT_NE(errors.str().find("Stage:2: the template \"Gardn\" failed to load"), std::string::npos) << errors.str();
}

TEST_F(LevelPlayerTest, TheTraceHasWhatTheTimelinesDidOnTheStage) {
    EXPECT_EQ(Play(Settings(7)).exitStatus, ExitCompleted);
    const std::vector<std::string> expected = {"play",       "levelStarted",   "viewShown",  "spawnStage",
                                               "spawnActor", "move",           "cameraPosition", "cameraZoom",
                                               "lvcom",      "viewShown",      "sound",      "saveWritten", "end"};
    // The order shows how the timeline runs: the stage comes before the actor, and the camera
    // follows after the move.
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(FirstLine("spawnActor")["template"], "Box");
    nlohmann::json move = FirstLine("move");
    EXPECT_EQ(move["to"], "Gate");
    EXPECT_EQ(move["x"], 4);
    EXPECT_EQ(move["duration"], 0.5);
    EXPECT_EQ(FirstLine("cameraZoom")["factor"], 0.5);
    // The camera's turn comes half a second after the spawn, which is the move's duration, so the
    // timeline waits for the move to end before it goes on.
    double moved = FirstLine("cameraPosition")["t"].get<double>() - FirstLine("spawnActor")["t"].get<double>();
    EXPECT_NEAR(moved, 0.5, 1.5 / 60);
}

TEST_F(LevelPlayerTest, StopPlayingAndErrorsAreTraced) {
    Play(Settings(6));
    EXPECT_FALSE(FirstLine("stopplaying").is_null());
    // The second play gets an empty trace, so the error found below is its own.
    trace.str("");
    Play(Settings(3));
    EXPECT_NE(FirstLine("error")["message"].get<std::string>().find("missing"), std::string::npos);
}

// A choice action asks the player's chooser when it offers its options; the step function stands
// in for one, offering a choice at the level's fifth frame.
class LevelPlayerChoiceTest : public LevelPlayerTest {
protected:
    // Offers `door` at the fifth frame and `bush` at the sixth, then steps the level as usual.
    // OfferChoice gives no value when the player leaves the choice open, which is noted as
    // "(waits)". The options are captured by copy, the frame counter by reference so that it lasts
    // from call to call.
    PlayResult PlayOffering(LevelPlayerSettings settings, std::vector<std::string> options) {
        int frame = 0;
        return Play(std::move(settings), [&, options] {
            if (++frame == 5) answers.push_back(TimelineTrace::OfferChoice("door", options).value_or("(waits)"));
            if (frame == 6) answers.push_back(TimelineTrace::OfferChoice("bush", options).value_or("(waits)"));
            host.Step();
        });
    }
    std::vector<std::string> answers;
};

TEST_F(LevelPlayerChoiceTest, ChooseTapsTheNamedOptionsInOrder) {
    LevelPlayerSettings settings = Settings(1);
    // Names are used up in the order given, one for each choice, whatever the order of the
    // options: `peek` answers the door and `shout` the bush.
    settings.chooseNames = {"peek", "shout"};
    EXPECT_EQ(PlayOffering(settings, {"shout", "peek"}).exitStatus, ExitCompleted);
    EXPECT_EQ(answers, (std::vector<std::string>{"peek", "shout"}));
    nlohmann::json picked = FirstLine("choicePicked");
    EXPECT_EQ(picked["choice"], "door");
    // The options are listed as they were offered, not in the order in which they were picked.
    EXPECT_EQ(picked["options"], (nlohmann::json{"shout", "peek"}));
    EXPECT_EQ(picked["picked"], "peek");
    EXPECT_EQ(FirstLine("choiceOffered")["options"], (nlohmann::json{"shout", "peek"}));
}

TEST_F(LevelPlayerChoiceTest, AnOptionTappedInTheWindowIsTracedLikeAnAnsweredOne) {
    LevelPlayerSettings settings = Settings(1);
    settings.realTaps = true;
    int frame = 0;
    Play(std::move(settings), [&] {
        if (++frame == 5) answers.push_back(TimelineTrace::OfferChoice("door", {"shout", "peek"}).value_or("(waits)"));
        // The event carries no options, as from a button that knows only its own name. The player
        // has to add them from the offer it saw a frame earlier.
        if (frame == 6) TimelineTrace::Emit("choicePicked", {{"choice", "door"}, {"picked", "shout"}});
        host.Step();
    });
    EXPECT_EQ(answers, (std::vector<std::string>{"(waits)"}));
    nlohmann::json picked = FirstLine("choicePicked");
    EXPECT_EQ(picked["choice"], "door");
    EXPECT_EQ(picked["options"], (nlohmann::json{"shout", "peek"}));
    EXPECT_EQ(picked["picked"], "shout");
}

TEST_F(LevelPlayerChoiceTest, ChooseIndexPicksByPosition) {
    LevelPlayerSettings settings = Settings(1);
    // Positions count from 1, so with {"shout", "peek"} the 2 picks `peek` for the door and the 1
    // picks `shout` for the bush.
    settings.chooseIndices = {2, 1};
    PlayOffering(settings, {"shout", "peek"});
    EXPECT_EQ(answers, (std::vector<std::string>{"peek", "shout"}));
}

TEST_F(LevelPlayerChoiceTest, AChoiceWithoutAnAnswerIsAnErrorHeadless) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> indices;
        const char* error;
    };
    // In order: no answers at all; one that the door uses up, leaving none for the bush; a name
    // that is not offered; and a position past the two options.
    const Case cases[] = {
        {{}, {}, "choice \"door\" offers shout, peek and no answer is left"},
        {{"peek"}, {}, "choice \"bush\" offers shout, peek and no answer is left"},
        {{"run"}, {}, "choice \"door\" has no option \"run\""},
        {{}, {3}, "choice \"door\" has no option 3"},
    };
    for (const Case& c : cases) {
        errors.str("");
        // This checkpoint has no outcome of its own. Its time limit would give ExitError too, so
        // the message is what proves that the choice ended the play.
        LevelPlayerSettings settings = Settings(4);
        settings.chooseNames = c.names;
        settings.chooseIndices = c.indices;
        PlayResult result = PlayOffering(settings, {"shout", "peek"});
        EXPECT_EQ(result.exitStatus, ExitError);
        EXPECT_NE(errors.str().find(c.error), std::string::npos) << errors.str();
    }
}

TEST_F(LevelPlayerChoiceTest, WithRealTapsAChoiceWaits) {
    LevelPlayerSettings settings = Settings(1);
    settings.realTaps = true;
    // The play still completes, because these choices are offered by the step function and nothing
    // in the level waits for them.
    EXPECT_EQ(PlayOffering(settings, {"shout", "peek"}).exitStatus, ExitCompleted);
    EXPECT_EQ(answers, (std::vector<std::string>{"(waits)", "(waits)"}));
}

TEST_F(LevelPlayerTest, ScriptedTapsReachTheDisplayAtTheirTime) {
    // The Null mode needs no window and no pixels, but still gives the taps a display to arrive
    // at.
    Engine::DisplaySettings null;
    null.mode = Engine::DisplayMode::Null;
    Engine::Display screen(host, null);
    display = &screen;
    LevelPlayerSettings settings = Settings(1);
    // One tap at (10, 20), half a second into the level; the trace must show it within one and a
    // half frames of that time.
    settings.taps = {{{10, 20}, 0.5}};
    Play(settings);
    nlohmann::json tap = FirstLine("tap");
    EXPECT_EQ(tap["x"], 10);
    EXPECT_NEAR(tap["t"].get<double>(), 0.5, 1.5 / 60);
}

// Headless, a choice without an answer waits for a scripted tap as it would for one in a window.
// Level 1 offers its first choice at 25.2 s; on this screen the pond's button is near (56, 134).
TEST_F(LevelPlayerTest, AScriptedTapAnswersAChoiceHeadless) {
    struct Case {
        ScriptedTap tap;
        int status;
        const char* reason;
    };
    // The first tap lands on the pond's button 0.8 s after the offer and takes the path that fails
    // the level. The second comes at the same time but hits no option, so the choice stays open.
    // The third is spent at 1 s, long before the choice at 25.2 s.
    const Case cases[] = {
        {{{56, 134}, 26}, ExitFailed, "level failed"},
        {{{5, 5}, 26}, ExitError, "still waits: no --tap landed on one of its options"},
        {{{56, 134}, 1}, ExitError, "no answer is left"},  // all taps went before the choice came
    };
    std::unique_ptr<Engine::Display> screen = SmallHeadlessDisplay();
    display = screen.get();
    for (const Case& c : cases) {
        LevelPlayerSettings settings = Settings(1, "Level1");
        settings.contentRoot = "content";
        // The 5 s from Settings would end the level before its first choice.
        settings.maxSeconds = 60;
        settings.taps = {c.tap};
        PlayResult result = Play(settings);
        EXPECT_EQ(result.exitStatus, c.status) << c.reason;
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    }
    // The trace is not emptied between the plays, so this is the offer made in the first one.
    EXPECT_EQ(FirstLine("choiceOffered")["choice"], "opt_watering_can");
}

TEST_F(LevelPlayerTest, ScreenshotsAreWrittenAsPng) {
    std::unique_ptr<Engine::Display> screen = SmallHeadlessDisplay();
    display = screen.get();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quill-play-test";
    // The folder has a fixed name, so pictures left by an earlier run that broke off must go first
    // or they would be counted.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    LevelPlayerSettings settings = Settings(1);
    settings.screenshotEvery = 0.5;
    settings.screenshotFolder = folder;
    settings.screenshotAtEnd = folder / "end.png";
    Play(settings);
    size_t files = 0;
    // The comparison adds 1 for each PNG and 0 for other files.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.path().extension() == ".png";
    EXPECT_EQ(files, 3u + 1u);  // at 0, 0.5 and 1 s, and the end
    std::filesystem::remove_all(folder);
}

TEST_F(LevelPlayerTest, AnEndScreenshotThatCannotBeWrittenIsAnError) {
    std::unique_ptr<Engine::Display> screen = SmallHeadlessDisplay();
    display = screen.get();
    LevelPlayerSettings settings = Settings(1);
    // The level itself is won; only the picture fails, as its folder does not exist. That must
    // turn the status into an error.
    settings.screenshotAtEnd = "/nonexistent-folder/end.png";
    PlayResult result = Play(settings);
    EXPECT_EQ(result.exitStatus, ExitError);
    EXPECT_NE(result.reason.find("cannot write the screenshot"), std::string::npos) << result.reason;
    // The trace's last line must have the same status as the result, so the picture has to be
    // tried before that line is written.
    EXPECT_EQ(FirstLine("end")["status"], ExitError);
}

TEST(PlayerCommandLineTest, OptionsAndUsageErrors) {
    std::ostringstream out, err;
    // Puts the program's name in front, as in the arguments of main. The result holds either the
    // parsed command line or the exit status to leave with. Both text streams are shared by all
    // calls.
    auto parse = [&](std::vector<const char*> args) {
        args.insert(args.begin(), "quill-play");
        return ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    };
    // A tap is written as x,y@seconds, and names are separated by commas.
    auto parsed = parse({"Level1", "--choose", "a,b", "--tap", "10,20@1.5", "--until", "end", "--no-render"});
    ASSERT_TRUE(std::holds_alternative<PlayerCommandLine>(parsed));
    const PlayerCommandLine& line = std::get<PlayerCommandLine>(parsed);
    EXPECT_EQ(line.settings.chooseNames, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(line.settings.taps.size(), 1u);
    EXPECT_EQ(line.settings.taps[0].seconds, 1.5);
    EXPECT_EQ(line.settings.stopWhen, StopWhen::End);
    EXPECT_EQ(line.display, PlayerDisplay::NoRender);

    // Each line breaks one rule: no level, half a tap position, two ways of choosing at once, or a
    // value that is not accepted. Comparisons with NaN are false, so a plain test for zero or less
    // would let `nan` through; it has its own cases for that reason. A picture cannot be asked for
    // together with `--no-render`.
    const std::vector<std::vector<const char*>> bad = {
        {},
        {"Level1", "--tap", "10@1"},
        {"Level1", "--choose", "a", "--choose-index", "1"},
        {"Level1", "--until", "later"},
        {"Level1", "--window", "--headless"},
        {"Level1", "--lang", "xx-nowhere"},
        {"Level1", "--max-seconds", "0"},
        {"Level1", "--max-seconds", "nan"},
        {"Level1", "--max-seconds", "inf"},
        {"Level1", "--screenshot-every", "nan", "--out", "frames"},
        {"Level1", "--tap", "1,2@nan"},
        {"Level1", "--tap", "inf,2@1"},
        {"Level1", "--choose-index", "nan"},
        {"Level1", "--no-render", "--screenshot-at-end", "end.png"},
    };
    for (const auto& args : bad) {
        auto result = parse(args);
        // Checked first, since std::get throws when the result holds the other type.
        ASSERT_TRUE(std::holds_alternative<int>(result));
        EXPECT_EQ(std::get<int>(result), ExitUsage) << (args.empty() ? "" : args.back());
    }
    // Asking for help is no usage error: the status is 0, and the text goes to the normal output.
    EXPECT_EQ(std::get<int>(parse({"--help"})), 0);
    EXPECT_NE(out.str().find("Exit status"), std::string::npos);
}

}  // namespace
