#include "tests/game/session/SessionFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Game::Session;
using ::testing::ElementsAre;
using LevelRun = std::pair<int, int>;  // level index, checkpoint

// Sessions from the splash scene over five tiny levels (the third fails past a checkpoint, so a
// player saved there goes home from its restart view without unlocking anything).
class HomeScenesTest : public Testing::SessionFixture {
protected:
    HomeScenesTest() : SessionFixture("tests/game/session/fixtures", "Splash") {}

    std::vector<std::string> ScenesLoaded() const {
        std::vector<std::string> scenes;
        for (const auto& line : Lines("sceneLoaded")) scenes.push_back(line["scene"]);
        return scenes;
    }
    // The looks of the level items bound by the panel's show number `show` (0-based).
    std::vector<std::string> Looks(size_t show) const {
        std::vector<std::string> looks;
        const size_t total = Lines("levelPanel").at(show)["total"];
        auto items = Lines("levelItem");
        for (size_t i = show * total; i < (show + 1) * total && i < items.size(); ++i) looks.push_back(items[i]["look"]);
        return looks;
    }
    size_t Count(const std::string& event, const std::string& key, const std::string& value) const {
        size_t count = 0;
        for (const auto& line : Lines(event)) count += line[key] == value;
        return count;
    }

    // From the restart view of the third level to the menu.
    static constexpr const char* GoHome = "press GameRestartView/buttonHome\nwait 2\n";
};

TEST_F(HomeScenesTest, StartUpGoesFromTheSplashStraightIntoTheFurthestUnlockedLevel) {
    for (int saved : {-1, 3}) {
        SCOPED_TRACE(saved);
        trace.str("");
        if (saved >= 0) SaveLevel(saved);
        Engine::Host process;  // a new start of the game
        ASSERT_EQ(Play("wait 1.5\nquit\n", &process).exitStatus, ExitQuit) << errors.str();
        EXPECT_THAT(ScenesLoaded(), ElementsAre("Splash", "Gameplay"));
        EXPECT_THAT(Started(), ElementsAre(LevelRun{std::max(saved, 0), 1}));
    }
}

TEST_F(HomeScenesTest, TheLevelPanelShowsEveryLevelInItsLookAndPlaysOnlyUnlockedOnes) {
    SaveLevel(2);
    // The panel twice (back in between), a tap on the fourth (locked) item, then one on the first.
    SessionResult result = Play(std::string(GoHome) +
                                "press MenuPanel/levelBtn\nwait 0.5\npress PanelLevelView/buttonBack\nwait 0.5\n"
                                "press MenuPanel/levelBtn\nwait 0.5\ntap 270,552\nwait 1\ntap 270,252\n"
                                "wait 2\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    auto panels = Lines("levelPanel");
    ASSERT_EQ(panels.size(), 2u);
    for (const auto& panel : panels) {
        EXPECT_EQ(panel["total"], 5);
        EXPECT_EQ(panel["itemObjects"], 5);  // a second show reuses the items, it adds none
    }
    EXPECT_THAT(Looks(1), ElementsAre("completed", "completed", "current", "locked", "locked"));
    EXPECT_THAT(Started(), ElementsAre(LevelRun{2, 1}, LevelRun{0, 1}));  // the locked tap started nothing
    EXPECT_EQ(Saved()["CurrentStageId"], 2);
}

// Escape is the back button: it closes the level panel, and on the menu, which has no back, it quits.
TEST_F(HomeScenesTest, EscapeClosesTheLevelPanelAndQuitsTheGameFromTheMenu) {
    SaveLevel(2);
    SessionResult result =
        Play(std::string(GoHome) + "press MenuPanel/levelBtn\nwait 0.5\nkey Escape\nwait 0.5\nkey Escape\nwait 5\n");
    EXPECT_EQ(result.exitStatus, ExitQuit);
    EXPECT_EQ(result.reason, "the window was closed") << "a quit by the key, not the end of the script";
    EXPECT_EQ(Count("buttonPressed", "button", "buttonBack"), 1u);
    EXPECT_EQ(Count("viewHidden", "view", "PanelLevelView"), 1u);
    EXPECT_EQ(Count("viewHidden", "view", "MenuPanel"), 0u);
    EXPECT_EQ(Lines("key").size(), 2u);
}

TEST_F(HomeScenesTest, ThePlayButtonPlaysTheFurthestLevelAndEveryMenuEntryStartsItsMusic) {
    SaveLevel(2);
    // Home, replay the first level from the panel, win it, home again, play.
    SessionResult result = Play(std::string(GoHome) +
                                "press MenuPanel/levelBtn\nwait 0.5\ntap 270,252\nwait 2\n"
                                "press VictoryView/buttonBack\nwait 2\npress MenuPanel/playButton\nwait 2\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    EXPECT_THAT(Started(), ElementsAre(LevelRun{2, 1}, LevelRun{0, 1}, LevelRun{2, 1}));
    EXPECT_EQ(Count("sound", "name", "Sound Background 1"), 2u);
    EXPECT_THAT(ScenesLoaded(), ElementsAre("Splash", "Gameplay", "Menu", "Gameplay", "Menu", "Gameplay"));
}

// The splash's loading screen is quicker than the change it covers, the menu's slower: either way
// it leaves only once its bar is full and the load has ended.
TEST_F(HomeScenesTest, TheLoadingScreenStaysItsDurationAndUntilTheLoadHasEnded) {
    SaveLevel(2);
    SessionResult result = Play(std::string(GoHome) + "press MenuPanel/playButton\nwait 5\nquit\n");
    ASSERT_EQ(result.exitStatus, ExitQuit) << result.reason;
    auto screens = Lines("loadingScreen");
    ASSERT_EQ(screens.size(), 6u);
    for (size_t use = 0; use < 2; ++use) {
        const auto& started = screens[use * 3];
        const auto& ended = screens[use * 3 + 1];
        const auto& left = screens[use * 3 + 2];
        ASSERT_EQ(started["state"], "started");
        ASSERT_EQ(ended["state"], "loadEnded");
        ASSERT_EQ(left["state"], "left");
        EXPECT_EQ(left["progress"], 1);
        EXPECT_GE(left["t"].get<double>(), ended["t"].get<double>());
        const double duration = use == 0 ? 0.25 : 3.0;
        EXPECT_GE(left["t"].get<double>() - started["t"].get<double>(), duration - 1e-6);
    }
    EXPECT_EQ(screens[1]["progress"], 1);                 // the splash's bar was full before the load ended
    EXPECT_LT(screens[4]["progress"].get<double>(), 1);  // the menu's load ended before its bar was full
}

}  // namespace
