#include "game/authoring/Transcript.h"
#include "tests/common/EngineFixture.h"
#include "tests/game/authoring/InProcessRunner.h"

namespace {

class DeterminismTest : public Testing::EngineFixture {};

// Same level, same answers: the same trace, to the last digit, however often it is played.
TEST_F(DeterminismTest, EachDemoLevelPlaysTheSameTraceTwice) {
    for (const char* level : {"Level1", "Level2", "Level3"}) {
        Game::Authoring::PathJob job{level, 1, {1, 2}, 2};
        std::vector<std::string> first = Testing::PlayJob(job, 300);
        std::vector<std::string> second = Testing::PlayJob(job, 300);
        ASSERT_GT(first.size(), 20u) << level;
        EXPECT_EQ(first, second) << level;
    }
}

}  // namespace
