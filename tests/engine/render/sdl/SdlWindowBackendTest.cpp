// The window under SDL's dummy video driver, driven by SDL events the test pushes.
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlBackends.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Key;
using Engine::PointerPhase;

// Turns the window's callbacks into short strings, so a test can compare everything one poll
// delivered, in order, with a single vector. Text input and focus changes are dropped and never
// appear in the expected lists.
class Recorder final : public Engine::PlatformEvents {
public:
    // Positions are cut to whole numbers, and every phase but Down reads as "other".
    void OnPointer(PointerPhase phase, Engine::Vec2 at) override {
        seen.push_back(std::string(phase == PointerPhase::Down ? "down " : "other ") + std::to_string(int(at.x)) +
                       "," + std::to_string(int(at.y)));
    }
    void OnTextInput(std::string_view) override {}
    void OnKey(Key key) override { seen.push_back("key " + std::string(Engine::KeyName(key))); }
    void OnResize(int width, int height) override {
        seen.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void OnFocus(bool) override {}
    void OnQuit() override { seen.emplace_back("quit"); }

    std::vector<std::string> seen;
};

class SdlWindowBackendTest : public testing::Test {
protected:
    // Each call uses a fresh recorder, so the result holds only what this poll delivered and an
    // empty list means nothing happened.
    std::vector<std::string> Poll() {
        Recorder recorder;
        window->PollEvents(recorder);
        return recorder.seen;
    }

    // Only the event is queued; SDL's own window keeps its size and state. SDL_PushEvent copies
    // the event, so a local one will do.
    static void PushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }

    static void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
    }

    static void PushClick(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    // Draws a frame that is only a clear colour and reads back its corner. If the window skips the
    // frame, the colour of the last one drawn comes back, which the minimised and hidden cases
    // rely on.
    Engine::Color PixelShown() {
        Engine::DrawList frame;
        frame.clearColor = colour;
        window->Render(frame);
        return window->ReadPixels()->GetPixel(0, 0);
    }

    static Engine::Sdl::WindowSettings AnyDriver() {
        Engine::Sdl::WindowSettings settings;
        settings.needsWindowSystem = false;  // the tests run on SDL's dummy driver
        return settings;
    }

    std::unique_ptr<Engine::IRenderBackend> window = Engine::Sdl::CreateWindowBackend(AnyDriver());
    Engine::Color colour;
};

TEST_F(SdlWindowBackendTest, TheFirstWindowFitsTheScreenAndTheGameKeepsItsShapeAtAnySize) {
    // The dummy screen is 1024x768: a 540x960 window would not fit.
    EXPECT_EQ(window->Width(), 410);
    // The height is the screen's 768 less 40 for the title bar, and the width follows from the
    // shape: 728 * 9 / 16 = 409.5, rounded to 410.
    EXPECT_EQ(window->Height(), 728);

    // Resizes and clicks are queued together and polled once, so each click must be placed by the
    // size in force at its turn. In 1366x768 the game starts at x 467: a click at 477 arrives as
    // 10, and one at 5, in the bar, as -462. In 200x3000 it starts at y 1322, so 1352 arrives as
    // 30.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1366, 768);
    PushClick(467 + 10, 20);
    PushClick(5, 20);  // in the bar
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 3000);
    PushClick(10, 1322 + 30);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1, 1);
    EXPECT_EQ(Poll(), (std::vector<std::string>{"resize 432x768", "down 10,20", "down -462,20", "resize 200x356",
                                                "down 10,30", "resize 1x1"}));
    EXPECT_EQ(window->Width(), 1);
    EXPECT_EQ(window->ReadPixels()->Width(), 1);
}

// Leaving fullscreen, SDL takes the window's old size back without an event: a frame is then not
// put to a surface of another size (X refuses that and ends the process), and the game's area
// follows SDL's size at the next poll.
TEST_F(SdlWindowBackendTest, TheGameFollowsASizeSdlChangedWithoutAnEvent) {
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1366, 768);  // SDL's window stays 410x728
    EXPECT_EQ(Poll(), (std::vector<std::string>{"resize 432x768"}));
    PixelShown();
    EXPECT_EQ(Poll(), (std::vector<std::string>{"resize 410x728"}));
    EXPECT_EQ(window->Width(), 410);
    // Once the size has been followed it is not reported again.
    EXPECT_EQ(Poll(), (std::vector<std::string>{}));
}

TEST_F(SdlWindowBackendTest, KeysArriveAsTheGamesKeysAndTheFullScreenKeysStayWithTheWindow) {
    PushKey(SDLK_2);
    PushKey(SDLK_KP_9);
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_AC_BACK);
    PushKey(SDLK_RETURN);
    PushKey(SDLK_F11);
    PushKey(SDLK_RETURN, KMOD_LALT);
    PushKey(SDLK_a);
    // Eight keys go in and five come out. The keypad's 9 counts as 9 and the back key as Escape;
    // F11 and Alt+Enter stay with the window, and the letter a yields no key event.
    EXPECT_EQ(Poll(), (std::vector<std::string>{"key 2", "key 9", "key Escape", "key Escape", "key Enter"}));
}

TEST_F(SdlWindowBackendTest, ClosingTheWindowOrQuittingIsAQuit) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Each of the two events gives its own quit; they are not merged.
    EXPECT_EQ(Poll(), (std::vector<std::string>{"quit", "quit"}));
}

TEST_F(SdlWindowBackendTest, NothingIsDrawnWhileTheWindowIsMinimisedOrHidden) {
    colour = {1, 0, 0, 1};
    EXPECT_EQ(PixelShown(), colour);
    // Nothing restores the window between the two turns, so the red frame drawn before the loop
    // must survive both.
    for (Uint8 away : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        PushWindowEvent(away);
        // The state change arrives as an event, so it has to be polled before the next frame is
        // drawn.
        Poll();
        colour = {0, 1, 0, 1};
        EXPECT_EQ(PixelShown(), (Engine::Color{1, 0, 0, 1}));
    }
    // This one event ends both the minimised and the hidden state.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Poll();
    colour = {0, 0, 1, 1};
    EXPECT_EQ(PixelShown(), colour);
}

TEST_F(SdlWindowBackendTest, ARepeatedFrameIsNothingNewAndWaitingLeavesTheInputToThePoll) {
    PixelShown();
    EXPECT_TRUE(window->FrameChanged());
    // The second frame has the same content as the first, so it must not count as a change.
    PixelShown();
    EXPECT_FALSE(window->FrameChanged());
    colour = {0, 0, 1, 1};
    PixelShown();
    EXPECT_TRUE(window->FrameChanged());

    PushKey(SDLK_1);
    window->WaitForInput(5);  // returns at once: the key is there
    // Had the wait taken the key off the queue, this poll would return nothing.
    EXPECT_EQ(Poll(), (std::vector<std::string>{"key 1"}));
}

}  // namespace
