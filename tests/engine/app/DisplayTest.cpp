/*
 * Checks how a display comes up, what it installs while it lives and what it takes back. A display
 * attaches itself to the fixture's host, becomes the current one and replaces the default font,
 * and each frame step then draws and handles queued input. Several tests step the host after a
 * display is gone or has failed, to show that nothing of it is still called. The rest cover
 * quitting, a whole application on the virtual clock, and images that cannot be decoded.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/app/Application.h"
#include "engine/render/Camera2D.h"
#include "engine/app/Display.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureLoader.h"
#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Display;
using Engine::DisplayMode;
using Engine::DisplaySettings;

class DisplayTest : public Testing::EngineFixture {};

TEST_F(DisplayTest, WithoutAScreenAutoMeansHeadless) {
    // The test binaries run with SDL's dummy video driver (tests/common/TestMain.cpp).
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
    // Only Auto is decided by the environment; an explicitly chosen mode comes back unchanged.
    EXPECT_EQ(Display::Resolve(DisplayMode::Auto), DisplayMode::Headless);
    EXPECT_EQ(Display::Resolve(DisplayMode::Null), DisplayMode::Null);
}

TEST_F(DisplayTest, AMissingFontIsAClearErrorAndLeavesNothingBehind) {
    DisplaySettings settings;
    settings.mode = DisplayMode::Headless;
    settings.fonts.directories = {"/nonexistent-fonts"};
    // With fontconfig off and a directory that does not exist, the font cannot be found even on a
    // machine that has it installed.
    settings.fonts.useFontconfig = false;
    try {
        // When a constructor throws, the destructor does not run, so the constructor itself has to
        // leave the current display, the default font and the host as they were.
        Display display(host, settings);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Font not found: DejaVuSans.ttf"));
        EXPECT_THAT(e.what(), testing::HasSubstr("fonts-dejavu-core"));
    }
    EXPECT_EQ(Display::Current(), nullptr);
    EXPECT_NE(dynamic_cast<Engine::MonospaceFont*>(&Engine::Font::Default()), nullptr);
    Step();  // no handler of the failed display is left on the host
}

TEST_F(DisplayTest, TheDisplaySetsTheScreenAndInstallsTheFontWhileItLives) {
    {
        Display display(
            host,
            {.width = 320, .height = 480, .mode = DisplayMode::Headless, .title = "t", .resizable = true, .fonts = {}, .raster = {}});
        EXPECT_EQ(Display::Current(), &display);
        EXPECT_EQ(Engine::Screen::Width(), 320);
        // The monospace font is the default while no display lives, so a failed cast means that
        // the display has installed its own.
        EXPECT_EQ(dynamic_cast<Engine::MonospaceFont*>(&Engine::Font::Default()), nullptr);
        display.Resize(200, 100);
        // The step draws a frame at the new size, which is what the pixels are read from.
        Step();
        auto frame = display.ReadPixels();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Width(), 200);
        EXPECT_EQ(frame->Height(), 100);
    }
    EXPECT_EQ(Display::Current(), nullptr);
    // The screen goes back to the width it has without a display, not to the 320 of the display
    // that has gone.
    EXPECT_EQ(Engine::Screen::Width(), 540);
    EXPECT_NE(dynamic_cast<Engine::MonospaceFont*>(&Engine::Font::Default()), nullptr);
}

// Displays (and their event systems) may go in any order: the newest live one is current.
TEST_F(DisplayTest, DisplaysMayGoInAnyOrderAndTheNewestLiveOneIsCurrent) {
    DisplaySettings settings;
    settings.mode = DisplayMode::Null;
    auto open = [&] { return std::make_unique<Display>(host, settings); };
    auto first = open();
    auto second = open();
    auto third = open();
    // Removing the newest makes the second current. Removing the first, which is older, must then
    // leave the second in place, for the display and for its event system alike.
    third.reset();
    first.reset();
    EXPECT_EQ(Display::Current(), second.get());
    EXPECT_EQ(Engine::EventSystem::Current(), &second->Events());
    second.reset();
    EXPECT_EQ(Display::Current(), nullptr);
    EXPECT_EQ(Engine::EventSystem::Current(), nullptr);
}

TEST_F(DisplayTest, WithoutPixelsTheDrawListIsBuiltOnlyWhenAskedFor) {
    world().CreateObject("camera").AddComponent<Engine::Camera2D>();
    world().CreateObject("square").AddComponent<Engine::SpriteRenderer>();
    // A display in Null mode has no pixels to produce, so the draw list is skipped unless asked
    // for. With it, the one sprite gives one command.
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        Display display(host, {.width = 64,
                               .height = 64,
                               .mode = DisplayMode::Null,
                               .title = "t",
                               .resizable = true,
                               .fonts = {},
                               .drawListWithoutPixels = asked,
                               .raster = {}});
        Step();
        EXPECT_EQ(display.LastFrame().Commands().size(), asked ? 1u : 0u);
    }
}

TEST_F(DisplayTest, AWindowWithoutADisplayIsAnErrorNotAnInvisibleWindow) {
    DisplaySettings settings;
    settings.mode = DisplayMode::Window;
    // The dummy video driver offers no real window, and an explicit request for one must not
    // quietly turn into a headless display.
    EXPECT_THROW(Display(host, settings), Engine::NoDisplayError);
    EXPECT_EQ(Display::Current(), nullptr);
    Step();
}

// Takes the keys it is given, as a screen with a back would take Escape.
class KeyTaker final : public Engine::ComponentOf<KeyTaker>, public Engine::IKeyHandler {
public:
    bool OnKey(Engine::Key key) override {
        taken.push_back(key);
        // True tells the event system that the key is taken, which keeps Escape from quitting.
        return true;
    }
    std::vector<Engine::Key> taken;
};

TEST_F(DisplayTest, EscapeQuitsUnlessSomethingOnScreenTakesIt) {
    DisplaySettings settings;
    settings.mode = DisplayMode::Null;
    Display display(host, settings);
    std::vector<std::string> observed;
    display.SetInputObserver([&](const Engine::ObservedInput& input) {
        observed.push_back(input.key ? std::string(Engine::KeyName(*input.key)) : "press");
    });
    auto& taker = world().CreateObject("Back").AddComponent<KeyTaker>();
    // Handlers are registered by hand here; adding the component alone does not do it.
    display.Events().AddKeyHandler(taker);
    display.QueueKey(Engine::Key::Escape);
    Step();
    EXPECT_FALSE(host.QuitRequested());
    EXPECT_EQ(taker.taken, (std::vector<Engine::Key>{Engine::Key::Escape}));

    world().Destroy(taker.Owner());
    // This step carries out the destruction, so the key queued next finds no handler. The
    // reference to the taker must not be used from here on.
    Step();
    display.QueueKey(Engine::Key::Digit1);  // nothing takes it, nothing happens
    Step();
    EXPECT_FALSE(host.QuitRequested());
    display.QueueKey(Engine::Key::Escape);
    Step();
    EXPECT_TRUE(host.QuitRequested());
    EXPECT_TRUE(observed.empty());  // queued input is the caller's own
}

class QuitCounter final : public Engine::ComponentOf<QuitCounter> {
public:
    void OnApplicationQuit() override { ++quits; }
    int quits = 0;
};

// A window's close button comes as two quits (the window's close, then SDL's quit): the game
// hears one, so it saves once.
TEST_F(DisplayTest, TheApplicationQuitsOnceHoweverManyQuitsArrive) {
    auto& counter = world().CreateObject("Game").AddComponent<QuitCounter>();
    // Lets the component start before the quits arrive.
    Step();
    host.Quit();
    host.Quit();
    // Both requests are pending when this step runs, and they must reach the component as a single
    // call.
    Step();
    EXPECT_TRUE(host.QuitRequested());
    EXPECT_EQ(counter.quits, 1);
}

TEST(ApplicationTest, AHeadlessApplicationRunsOnTheVirtualClock) {
    Engine::ApplicationOptions settings;
    settings.display.mode = DisplayMode::Auto;
    Engine::Application app(settings);
    EXPECT_EQ(app.GetDisplay().Mode(), DisplayMode::Headless);
    // Run returns the number of frames it ran. On the virtual clock three frames are exactly 3/60
    // = 0.05 seconds, however long they really took.
    EXPECT_EQ(app.Run(3), 3);
    EXPECT_EQ(Engine::Time::FrameCount(), 3);
    EXPECT_NEAR(Engine::Time::RealtimeSinceStartup(), 3 / 60.0, 1e-9);
    app.GetHost().RequestQuit();
    // The quit was requested beforehand, so a run without a frame limit ends before its first
    // frame.
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(DisplayTest, UndecodableImagesAreLoggedWithTheirName) {
    std::vector<std::byte> garbage(16, std::byte{7});
    EXPECT_EQ(Engine::DecodeTexture(garbage, "bad.png"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot load image bad.png", Engine::LogLevel::Error));
    // A file that cannot be opened is reported in the same way as bytes that cannot be decoded:
    // null and an error with the name.
    EXPECT_EQ(Engine::LoadTexture("/nonexistent/none.png"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot load image /nonexistent/none.png", Engine::LogLevel::Error));
}

}  // namespace
