/*
 * Runs the game's command line parser on argument lists built in memory and checks which
 * alternative of the returned variant comes back: an int exit status for a refusal, or the parsed
 * GameCommandLine.
 */
#include "game/session/GameCommandLine.h"

#include "game/player/LevelPlayer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Every number option refuses what never ends or fires every frame.
TEST(GameCommandLineTest, NumberOptionsRefuseNanInfinityAndZero) {
    const std::vector<std::vector<const char*>> bad = {
        {"--max-seconds", "nan"}, {"--max-seconds", "inf"}, {"--step-timeout", "nan"},
        {"--step-timeout", "0"},  {"--screenshot-every", "nan", "--out", "frames"},
    };
    // The row is copied, not referenced, because the program name is inserted in front of it; the
    // option then sits at args[1] and its value at args[2], where the failure messages read them.
    for (std::vector<const char*> args : bad) {
        std::ostringstream out, err;
        args.insert(args.begin(), "quill");
        const auto result = Game::Session::ParseGameCommandLine(static_cast<int>(args.size()), args.data(), out, err);
        ASSERT_TRUE(std::holds_alternative<int>(result)) << args[1] << " " << args[2];
        EXPECT_EQ(std::get<int>(result), Game::Player::ExitUsage) << args[1] << " " << args[2];
    }
}

TEST(GameCommandLineTest, TheLanguageIsACodeANameOrThePseudoLanguage) {
    struct Case {
        const char* language;
        bool taken;
    };
    // A two-letter shape is not enough: "xx" is refused where "es" is taken.
    for (Case c : {Case{"es", true}, Case{"Spanish", true}, Case{"pseudo", true}, Case{"xx", false}}) {
        std::ostringstream out, err;
        const char* args[] = {"quill", "--lang", c.language};
        const auto result = Game::Session::ParseGameCommandLine(3, args, out, err);
        EXPECT_EQ(std::holds_alternative<Game::Session::GameCommandLine>(result), c.taken) << c.language << err.str();
    }
}

}  // namespace
