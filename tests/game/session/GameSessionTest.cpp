/*
 * Plays input scripts through whole sessions of the game and judges them by exit status, trace
 * events and the save they leave. A test may plant a save with SaveLevel first, then calls Play
 * and reads the results back through the fixture. The trace and the data directory outlive a
 * single Play, so a test that plays more than once clears the trace in between, while the save
 * carries over. Levels count from 0 and checkpoints from 1, so LevelRun{0, 1} is the first level
 * from its beginning.
 */
#include "game/context/LaunchOptions.h"
#include "tests/game/session/SessionFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Game::Session;

// Sessions of the game over three tiny levels, started in the gameplay scene.
class GameSessionTest : public Testing::SessionFixture {
protected:
    GameSessionTest() : SessionFixture("tests/game/session/fixtures", "Gameplay") {}
};

using ::testing::ElementsAre;
using LevelRun = std::pair<int, int>;  // level index, checkpoint

TEST_F(GameSessionTest, NewPlayerStartsAtTheFirstLevelWithOneSessionCounted) {
    SessionResult result = Play("wait 0.1\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 1}));
    EXPECT_EQ(Saved()["CurrentStageId"], 0);
    // No save exists before this run, so the count of 1 comes from it alone.
    EXPECT_EQ(Saved()["SessionCount"], 1);
    EXPECT_GT(Game::NimbusCore::Calls(), 0);
}

TEST_F(GameSessionTest, FailPastACheckpointContinuesFromItAndTheWinAdvancesAndSaves) {
    // No waits are needed before the presses: a press step holds until its button can be pressed,
    // up to the fixture's 10-second step timeout.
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
    // The press step begins a second in, long before its button appears, and has to hold for it;
    // the fixture's 10-second step timeout leaves room for the six-second countdown.
    SessionResult result = Play("wait 1\npress GameRestartView/buttonNoThanks\nwait 2\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 1}, LevelRun{0, 1}));
    auto pressed = Lines("press");
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_NEAR(pressed[0]["t"].get<double>() - FirstShown("GameRestartView"), 6, 0.05);
}

// Escape during the countdown neither quits nor answers; once "no thanks" shows it declines.
TEST_F(GameSessionTest, EscapeOnTheRestartViewWaitsForNoThanksThenPlaysFromTheStart) {
    // The first Escape falls inside the countdown. Seven more seconds put the second one past the
    // six after which "no thanks" shows.
    SessionResult result = Play("wait 1\nkey Escape\nwait 7\nkey Escape\nwait 2\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_EQ(result.reason, "quit") << "the script quit, not an Escape";
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 1}, LevelRun{0, 1}));
    // These lines record a button's press however it was raised, here by a key; the script has no
    // press step.
    auto pressed = Lines("buttonPressed");
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0]["button"], "buttonNoThanks");
    EXPECT_GT(pressed[0]["t"].get<double>() - FirstShown("GameRestartView"), 6);
}

TEST_F(GameSessionTest, FailBeforeACheckpointShowsTheLoseViewWhichRestartsOnceByTapOrByItself) {
    // Seconds from the view shown to the next start: the two-second wait (or the tap) and the
    // reload's fade and loading bar.
    struct Case {
        const char* script;
        double earliest, latest;
        size_t presses;
    };
    // Each script runs on long enough after the view shows for the second start to happen. Unaided
    // it must come 3 to 4 seconds after the view; the tap has to bring it under 3.
    const Case cases[] = {
        {"wait 4\nquit\n", 3, 4, 0},
        {"wait 1\npress LoseView/buttonRestartLevel\nwait 3\nquit\n", 1, 3, 1},
    };
    for (const Case& c : cases) {
        // Lines left from the previous case would shift the second start away from index 1 below.
        trace.str("");
        // Level index 1 is the one that fails before any checkpoint. A new save and a new Host
        // make each case a separate start of the game.
        SaveLevel(1);
        Engine::Host process;
        SessionResult result = Play(c.script, &process);
        ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
        // Exactly two starts: in the tapped case the script waits three more seconds, longer than
        // the view's own two-second wait, so a second restart from that wait would be counted
        // here.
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
    // Index 2 is the last of the three levels, so the win has no further level to unlock.
    SaveLevel(2);
    SessionResult result = Play("press VictoryView/buttonNextLevel\nwait 1.5\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{2, 1}, LevelRun{2, 1}));
    EXPECT_FALSE(Lines("saveWritten").empty());
    EXPECT_EQ(Saved()["CurrentStageId"], 2);
}

// The same levels, with the development singleton picking the first level from checkpoint 2.
class TestingSessionTest : public Testing::SessionFixture {
protected:
    TestingSessionTest() : SessionFixture("tests/game/session/fixtures", "GameplayTesting") {}
};

TEST_F(TestingSessionTest, WinningALevelBelowTheFurthestUnlockedChangesAndWritesNothing) {
    SaveLevel(2);
    SessionResult result = Play("wait 1.5\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    // The run begins at level 0 although the save says 2, which is what puts the win below the
    // furthest unlocked level.
    EXPECT_THAT(Started(), ElementsAre(LevelRun{0, 2}));
    EXPECT_EQ(ViewsShown(), std::vector<std::string>{"VictoryView"});
    // SaveLevel writes straight to the store and leaves no trace line, so the one counted here is
    // the session's own.
    EXPECT_EQ(Lines("saveWritten").size(), 1u) << "only the quit saves";
    EXPECT_EQ(Saved()["CurrentStageId"], 2);
}

TEST_F(GameSessionTest, QuittingAfterACheckpointStartsTheLevelFromItsBeginningNextTime) {
    {
        // This Host ends with the block, before the second start opens the same data directory.
        Engine::Host process;
        ASSERT_EQ(Play("wait 0.5\nquit\n", &process).exitStatus, ExitQuit);
    }
    // Confirms that the first run did pass a checkpoint; otherwise starting at checkpoint 1 below
    // would prove nothing.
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

// The session tells the player once, on its error stream and in its trace, why a run ended early.
TEST_F(GameSessionTest, ARunEndedEarlyIsToldOnce) {
    struct Case {
        const char* script;
        double maxSeconds;
        const char* told;
    };
    // A limit of 0 means none, so the first case ends only through its failing step. The second
    // asks for 60 seconds and is cut off at 2.
    for (const Case& c : {Case{"press VictoryView/nothingHere\n", 0, "could not act"},
                          Case{"wait 60\n", 2, "time limit of 2 seconds reached"}}) {
        SCOPED_TRACE(c.told);
        trace.str("");
        errors.str("");
        EXPECT_EQ(Play(c.script, nullptr, c.maxSeconds).exitStatus, ExitError);
        // The pattern has to match the whole stream and allows a single newline at its end, so a
        // second message would fail it.
        EXPECT_THAT(errors.str(), ::testing::MatchesRegex("quill: [^\n]*" + std::string(c.told) + "[^\n]*\n"));
        ASSERT_EQ(Lines("error").size(), 1u);
        EXPECT_THAT(Lines("error")[0]["message"].get<std::string>(), ::testing::HasSubstr(c.told));
    }
}

}  // namespace
