/*
 * Checks the player's own scene by stepping simulated time: how the progress bar moves, that
 * scenes in one world share a fade overlay, and what that overlay does to the pixels of a headless
 * display. Waits run slightly past the nominal durations so that the last frame falls after the
 * end.
 */
#include "engine/app/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/fitting/FittingTypes.h"
#include "game/fitting/UIEffects.h"
#include "game/player/PlayerScene.h"
#include "tests/common/EngineFixture.h"

namespace {

using Game::Player::PlayerScene;

class PlayerSceneTest : public Testing::EngineFixture {
protected:
    PlayerSceneTest() { Game::RegisterFittingTypes(); }
};

TEST_F(PlayerSceneTest, TheProgressBarMovesFromWhereItIsOverHalfASecond) {
    PlayerScene scene(world(), 0);
    EXPECT_EQ(scene.Progress(), 0);
    scene.ShowProgress(0.8f);
    StepSeconds(0.25);
    EXPECT_GT(scene.Progress(), 0);
    EXPECT_LT(scene.Progress(), 0.8f);
    // Called halfway through the first move, so reaching exactly 0.2 shows that the new target
    // replaced 0.8.
    scene.ShowProgress(0.2f);
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(scene.Progress(), 0.2f);
}

TEST_F(PlayerSceneTest, ALaterSceneUsesTheOverlayTheFirstMade) {
    PlayerScene first(world(), 0);
    PlayerScene second(world(), 1);
    ASSERT_NE(first.Fade(), nullptr);
    EXPECT_EQ(first.Fade(), second.Fade());
    first.Fade()->DoFadeOut(2);
    // No frame has run since the call, so the overlay is still opaque.
    EXPECT_EQ(first.Fade()->Owner().GetComponent<Engine::CanvasGroup>()->Alpha(), 1);
    StepSeconds(2.05);
    EXPECT_EQ(first.Fade()->Owner().GetComponent<Engine::CanvasGroup>()->Alpha(), 0);
}

TEST_F(PlayerSceneTest, TheOverlayCoversTheScreenAtTheStartFadeAndClearsIt) {
    Engine::DisplaySettings settings;
    settings.width = 90;
    settings.height = 160;
    settings.mode = Engine::DisplayMode::Headless;
    Engine::Display display(host, settings);
    PlayerScene scene(world(), 0);
    auto centre = [&] { return display.ReadPixels()->GetPixel(45, 120); };
    Step();
    const Engine::Color background = centre();
    scene.Fade()->DoFadeOut(2);
    Step();
    EXPECT_LT(centre().r, 0.02f);
    StepSeconds(2.05);
    EXPECT_NEAR(centre().r, background.r, 0.01f);
    // Without this, a black background would satisfy both checks above even if the overlay did
    // nothing.
    EXPECT_GT(background.r, 0.05f);
}

}  // namespace
