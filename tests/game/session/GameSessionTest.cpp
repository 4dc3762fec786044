#include "data/saving/ConvertibleSaveManager.h"
#include "data/saving/SaveSettingsVer0.h"
#include "engine/app/Display.h"
#include "engine/core/World.h"
#include "engine/storage/SaveFileStore.h"
#include "engine/ui/Label.h"
#include "game/context/LaunchOptions.h"
#include "game/session/GameSession.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/TempFolder.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using namespace Game::Session;

// Sessions of the game over three tiny levels, each playing a script of steps and read back from
// its trace and the record left in the saves.
class GameSessionTest : public Testing::EngineFixture {
protected:
    // `runOn` is the process: a new Host is a new start of the game.
    SessionResult Play(const std::string& script, Engine::Host* runOn = nullptr) {
        std::istringstream in(script);
        auto steps = ParseInputScript(in);
        EXPECT_TRUE(std::holds_alternative<std::vector<InputStep>>(steps));
        GameSessionSettings settings;
        settings.contentRoot = "tests/game/session/fixtures";
        settings.dataDir = dataDir.Path();
        settings.input = std::get<std::vector<InputStep>>(steps);
        settings.stepTimeout = 10;
        settings.trace = &trace;
        settings.errors = &errors;
        Engine::DisplaySettings screen;
        screen.mode = Engine::DisplayMode::Null;
        Engine::Display display(runOn ? *runOn : host, screen);
        GameSession session(settings, &display);
        return session.Run();
    }

    std::vector<nlohmann::json> Lines(const std::string& event) const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) {
            auto parsed = nlohmann::json::parse(line);
            if (parsed["event"] == event) lines.push_back(parsed);
        }
        return lines;
    }
    // Level index and checkpoint of every level started, in order.
    std::vector<std::pair<int, int>> Started() const {
        std::vector<std::pair<int, int>> started;
        for (const auto& line : Lines("levelStarted")) started.emplace_back(line["level"], line["checkpoint"]);
        return started;
    }
    std::vector<std::string> ViewsShown() const {
        std::vector<std::string> views;
        for (const auto& line : Lines("viewShown"))
            if (line["view"] != "InGameView") views.push_back(line["view"]);
        return views;
    }
    double FirstShown(const std::string& view) const {
        for (const auto& line : Lines("viewShown"))
            if (line["view"] == view) return line["t"];
        return -1;
    }
    // The text of the label at the end of the object path, as the run left it.
    std::string LabelText(const std::string& path) {
        for (Engine::Label* label : world().FindAll<Engine::Label>(true)) {
            std::string at = label->Owner().Name();
            for (Engine::Transform* parent = label->GetTransform().Parent(); parent; parent = parent->Parent())
                at = parent->Owner().Name() + "/" + at;
            if (at.ends_with(path)) return label->Text();
        }
        return "(no label " + path + ")";
    }
    // The player record in the save file, as the game wrote it.
    nlohmann::json Saved() {
        Engine::SaveFileStore store({.folder = dataDir.Path()});
        return store.Load(Kestra::SaveLoad::ConvertibleSaveManager::FileName(0),
                          SaveLoad::SaveSettingsVer0::SaveGameSettings())["PlayerSave"];
    }
    // A player who has unlocked `levelId`, as the game would have saved it.
    void SaveLevel(int32_t levelId) {
        nlohmann::json root = {{"PlayerSave", {{"CurrentStageId", levelId}, {"SessionCount", 1}}}};
        Engine::SaveFileStore store({.folder = dataDir.Path()});
        store.Save(Kestra::SaveLoad::ConvertibleSaveManager::FileName(0), root,
                   SaveLoad::SaveSettingsVer0::SaveGameSettings());
    }

    Testing::TempFolder dataDir;
    std::ostringstream trace;
    std::ostringstream errors;
};

using ::testing::ElementsAre;
using LevelRun = std::pair<int, int>;  // level index, checkpoint

TEST_F(GameSessionTest, NewPlayerStartsAtTheFirstLevelWithOneSessionCounted) {
    SessionResult result = Play("wait 0.1\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 1}));
    EXPECT_EQ(Saved()["CurrentStageId"], 0);
    EXPECT_EQ(Saved()["SessionCount"], 1);
    EXPECT_GT(Game::NimbusCore::Calls(), 0);
}

TEST_F(GameSessionTest, FailPastACheckpointContinuesFromItAndTheWinAdvancesAndSaves) {
    SessionResult result =
        Play("press GameRestartView/buttonRestart\npress VictoryView/buttonNextLevel\nwait 1.5\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 1}, LevelRun{0, 2}, LevelRun{1, 1}));
    EXPECT_THAT(ViewsShown(), ElementsAre("GameRestartView", "VictoryView"));
    EXPECT_EQ(Saved()["CurrentStageId"], 1);
    // The header of the next play counts from 1.
    EXPECT_EQ(LabelText("InGameView/Header/CurrentLevel/Number"), "2");
    EXPECT_EQ(LabelText("InGameView/Header/NextLevel/Number"), "3");
}

TEST_F(GameSessionTest, NoThanksAppearsAfterSixSecondsAndPlaysFromTheStart) {
    SessionResult result = Play("wait 1\npress GameRestartView/buttonNoThanks\nwait 2\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 1}, LevelRun{0, 1}));
    auto pressed = Lines("press");
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_NEAR(pressed[0]["t"].get<double>() - FirstShown("GameRestartView"), 6, 0.05);
}

TEST_F(GameSessionTest, FailBeforeACheckpointShowsTheLoseViewWhichRestartsOnceByTapOrByItself) {
    // Seconds from the view shown to the next start: the two-second wait (or the tap) and the
    // reload's fade and loading bar.
    struct Case {
        const char* script;
        double earliest, latest;
        size_t presses;
    };
    const Case cases[] = {
        {"wait 4\nquit\n", 3, 4, 0},
        {"wait 1\npress LoseView/buttonRestartLevel\nwait 3\nquit\n", 1, 3, 1},
    };
    for (const Case& c : cases) {
        trace.str("");
        SaveLevel(1);
        Engine::Host process;
        SessionResult result = Play(c.script, &process);
        ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
        ASSERT_EQ(Started().size(), 2u) << c.script;
        EXPECT_EQ(Started()[1], (LevelRun{1, 1}));
        EXPECT_EQ(ViewsShown().front(), "LoseView");
        EXPECT_EQ(Lines("press").size(), c.presses);
        const double restarted = Lines("levelStarted")[1]["t"].get<double>() - FirstShown("LoseView");
        EXPECT_GE(restarted, c.earliest) << c.script;
        EXPECT_LT(restarted, c.latest) << c.script;
    }
}

TEST_F(GameSessionTest, WinningTheLastLevelKeepsItUnlockedAndNextLevelReplaysIt) {
    SaveLevel(2);
    SessionResult result = Play("press VictoryView/buttonNextLevel\nwait 1.5\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{2, 1}, LevelRun{2, 1}));
    EXPECT_FALSE(Lines("saveWritten").empty());
    EXPECT_EQ(Saved()["CurrentStageId"], 2);
}

TEST_F(GameSessionTest, QuittingAfterACheckpointStartsTheLevelFromItsBeginningNextTime) {
    {
        Engine::Host process;
        ASSERT_EQ(Play("wait 0.5\nquit\n", &process).exitStatus, ExitQuit);
    }
    EXPECT_EQ(Lines("LevelCurrentPointChange").size(), 1u);
    trace.str("");
    Engine::Host restarted;
    ASSERT_EQ(Play("wait 0.1\nquit\n", &restarted).exitStatus, ExitQuit);
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 1}));
    EXPECT_EQ(Saved()["SessionCount"], 2);
}

TEST_F(GameSessionTest, AStepThatCannotActFailsTheRunNamingItsLine) {
    SessionResult result = Play("wait 0.1\npress VictoryView/nothingHere\n");
    EXPECT_EQ(result.exitStatus, ExitError);
    EXPECT_THAT(result.reason, ::testing::HasSubstr("line 2"));
    EXPECT_THAT(result.reason, ::testing::HasSubstr("press VictoryView/nothingHere"));
}

}  // namespace
