// Levels and content written to break the player: each must end with its honest exit status and a
// message that says what went wrong, never with a crash or a hang.
#include "game/player/LevelPlayer.h"
#include "tests/common/EngineFixture.h"

#include <sys/resource.h>

#include <sstream>
#include <string>

namespace {

using namespace Game::Player;

// The levels come from their own folder; the gameplay scene from the session tests' content.
constexpr const char* kContent = "tests/game/session/fixtures";
constexpr const char* kLevels = "tests/fixtures/hostile/levels/";

class HostileLevelTest : public Testing::EngineFixture {};

TEST_F(HostileLevelTest, EachHostileLevelEndsWithAClearError) {
    struct Case {
        const char* level;
        int status;
        const char* message;
        // Building 100,000 actions (or dropping 2 million) can outlast the script time limit on a slow
        // machine (a sanitizer build on two cores does): the watchdog's stop is as clean an end.
        const char* orMessage = nullptr;
    };
    const Case cases[] = {
        {"self_sequence.lua", ExitError, ":5: an action cannot contain itself"},
        {"self_parallel.lua", ExitError, ":5: an action cannot contain itself"},
        {"self_waitany.lua", ExitError, ":6: an action cannot contain itself"},
        {"deep_nesting.lua", ExitError, "actions nested deeper than 1000 levels", "stopped: ran longer than"},
        {"deep_nesting_down.lua", ExitError, "actions nested deeper than 1000 levels", "stopped: ran longer than"},
        {"waits_first_nesting.lua", ExitError, "Stage:5: actions nested deeper than 1000 levels"},
        {"wide_graph.lua", ExitError, "Stage:6: more than 200000 actions alive at once"},
        {"wide_parallel.lua", ExitCompleted, "", "stopped: ran longer than"},
        {"table_len.lua", ExitError, ":3: cannot move 1099511627775 elements"},
        {"huge_font.lua", ExitError, ":2: fontSize must be above 0 and at most 512"},
        {"backtracking.lua", ExitError, ":3: stopped: ran longer than"},
        {"huge_ids.lua", ExitError, ":4: bad argument #1 to 'ShowDialog' (a string of 4194304 bytes is longer than"},
        {"entry_not_function.lua", ExitError, "Stage: 'PlayById' is a number value, not a function"},
        {"dropped_actions.lua", ExitCompleted, "", "stopped: ran longer than"},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        LevelPlayerSettings settings;
        settings.level = std::string(kLevels) + c.level;
        settings.contentRoot = kContent;
        settings.maxSeconds = 30;  // game time: the waiting nesting needs 1000 frames
        settings.errors = &errors;
        LevelPlayer player(std::move(settings), nullptr);
        const PlayResult result = player.Play({});
        const std::string firstLine = errors.str().substr(0, errors.str().find('\n'));
        const bool stopped = c.orMessage && firstLine.find(c.orMessage) != std::string::npos;
        EXPECT_EQ(result.exitStatus, stopped ? ExitError : c.status) << c.level << ": " << result.reason;
        const bool named = stopped || firstLine.find(c.message) != std::string::npos;
        EXPECT_TRUE(named) << c.level << ": " << firstLine;
    }
    // None of them took the process far past what the player needs (the 4 MB ids once took 2.4 GB,
    // and a sanitizer build adds its own).
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 1L << 20) << "peak resident kilobytes";
}

}  // namespace
