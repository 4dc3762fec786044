#include "engine/app/Display.h"
#include "engine/render/software/SoftwareFrame.h"
#include "game/player/LevelPlayer.h"
#include "tests/common/EngineFixture.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Game::Player;

class BandedFramesTest : public Testing::EngineFixture {};

// Every demo level along its winning path, each tenth frame drawn whole on one thread and in odd
// bands on three: the same bytes, through layers, masks, text and fades.
TEST_F(BandedFramesTest, DemoLevelsDrawTheSameBytesInBandsOnThreads) {
    struct Level {
        const char* name;
        std::vector<std::string> choices;
    };
    const Level levels[] = {
        {"Level1", {"opt_watering_can", "opt_peek"}},
        {"Level2", {"opt_follow_pim", "opt_paper"}},
        {"Level3", {"opt_walk_slowly", "opt_blow"}},
    };
    constexpr int kWidth = 270, kHeight = 480;
    Engine::DisplaySettings drawListOnly;
    drawListOnly.width = kWidth, drawListOnly.height = kHeight;
    drawListOnly.mode = Engine::DisplayMode::Null;
    drawListOnly.drawListWithoutPixels = true;
    Engine::SoftwareFrame whole(kWidth, kHeight, {.threads = 1, .bandRows = kHeight});
    Engine::SoftwareFrame banded(kWidth, kHeight, {.threads = 3, .bandRows = 7});
    for (const Level& level : levels) {
        Engine::Display display(host, drawListOnly);
        std::ostringstream errors;
        LevelPlayerSettings settings;
        settings.level = level.name;
        settings.chooseNames = level.choices;
        settings.errors = &errors;
        int frame = 0, compared = 0, firstDifferent = 0;
        // In the render phase, after the display has built the frame: its textures are still alive.
        auto handler = host.AddPhaseHandler(Engine::FramePhase::Render, [&] {
            if (++frame % 10 != 0 || display.LastFrame().Commands().empty()) return;
            whole.Draw(display.LastFrame());
            banded.Draw(display.LastFrame());
            ++compared;
            if (!firstDifferent && !std::equal(whole.Pixels(), whole.Pixels() + kWidth * kHeight, banded.Pixels()))
                firstDifferent = frame;
        });
        PlayResult result = LevelPlayer(settings, &display).Play();
        host.RemovePhaseHandler(handler);
        EXPECT_EQ(result.exitStatus, ExitCompleted) << level.name << ": " << result.reason << errors.str();
        EXPECT_EQ(firstDifferent, 0) << level.name << " differs first at frame " << firstDifferent;
        EXPECT_GT(compared, 100) << level.name;
    }
}

}  // namespace
