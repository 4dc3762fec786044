/*
 * Runs speech-bubble dialogs from scripts and checks their typing speed, layout, tail, pause,
 * hiding and error handling. Show() formats a script call, executes it and steps until a new
 * bubble exists; the tests then step exact frame counts and read the labels and rectangles by
 * their path in the view. Time is counted in frames of a sixtieth of a second, so 100 ms are 6
 * frames and 500 ms are 30. The global `done` tells when a dialog has ended, and the global
 * `source` cancels it.
 */
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "runtime/timeline/DialogActions.h"
#include "tests/runtime/timeline/ChoiceDialogFixture.h"

#include <fmt/format.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Quill::Timeline::Views::ShowDialogView;
using Engine::Vec2;
using Quill::Timeline::Dialog::CharacterDelay;

// At font size 44 the monospaced stand-in font gives 22 units a code point and 52.8 a line; the
// margins are 22 left and right and 44 above and below.
constexpr float fontSize = 44;
constexpr float lineHeight = 52.8f;

// The defaults describe a short bubble that fits on screen, types a character a frame and does not
// pause, so each test names just the values it is about.
struct DialogSettings {
    std::string id = "hello";
    bool autoHide = false;
    std::string side = "left";
    int32_t typingMs = 0;
    int32_t timeSleep = 0;
    float offsetTailX = 0;
    Vec2 offset{100, 300};
};

class DialogActionsTest : public Testing::ChoiceDialogFixture {
protected:
    DialogActionsTest() {
        (*texts)["hello"] = "Hello";
        (*texts)["ole"] = "¡Olé, señor!";
        (*texts)["empty"] = "";
        (*texts)["long"] = "The lanterns are lit along the river and every window in the village glows";
    }

    // A script executes a dialog (with the token of its source); steps until the
    // bubble is on screen.
    ShowDialogView& Show(const DialogSettings& s) {
        // Bubbles without auto-hide stay up, so a test may have several at once. The new one is
        // recognised by the count growing, and is then taken from the end of the list.
        size_t before = world().FindAll<ShowDialogView>().size();
        // The source is created once per test and shared by its later dialogs, so after a cancel
        // they would start with a cancelled token. `done` is reset here, but an earlier dialog
        // still running can set it again; wait for that one before relying on Done(). fmt writes a
        // bool as true or false, which Lua reads as it stands, while id and side are pasted
        // between quotes unescaped.
        RunScript(fmt::format(R"(
            source = source or CancellationSource.New()
            done = false
            timelineFactory:ShowDialog("{}", {}, "{}", {}, {}, {}, {}, {}, {})
                :WhenComplete(function() done = true end):Execute(source.Token))",
                              s.id, s.autoHide, s.side, fontSize, s.typingMs, s.timeSleep, s.offset.x, s.offset.y,
                              s.offsetTailX));
        host.StepUntil([&] { return world().FindAll<ShowDialogView>().size() > before; }, 60);
        auto bubbles = world().FindAll<ShowDialogView>();
        if (bubbles.size() <= before) throw std::runtime_error("no bubble was spawned");
        return *bubbles.back();
    }

    // The path must exist in the bubble's template, since the result of Find is dereferenced
    // unchecked.
    static Engine::GameObject& Part(ShowDialogView& view, const std::string& path) {
        return view.Owner().GetTransform().Find(path)->Owner();
    }
    // TextContent holds what has been typed so far. Its parent TextFixed carries the whole text
    // from the start and gives the box its size.
    static Engine::Label& Typed(ShowDialogView& view) {
        return *Part(view, "Box/TextFixed/TextContent").GetComponent<Engine::Label>();
    }
    // In screen pixels, where SizeOf gives canvas units; on this half-size screen 24 units are 12
    // pixels, so the two must not be mixed.
    static Engine::Rect WorldBoundsOf(ShowDialogView& view, const std::string& path) {
        return Part(view, path).GetComponent<Engine::RectTransform>()->WorldBounds();
    }
    static Vec2 SizeOf(ShowDialogView& view, const std::string& path) {
        return Part(view, path).GetComponent<Engine::RectTransform>()->Size();
    }
};

// The delay is the budget divided by the number of code points, rounded down. "a b c" has five
// with its spaces, so 900 / 5 = 180; "né" counts two although it takes three bytes, so 10 / 2 = 5;
// 3 / 4 gives 0. An empty text gives 0 instead of dividing by zero.
TEST(CharacterDelay, TheBudgetIsSharedByEveryCodePoint) {
    const std::tuple<std::string, int32_t, int32_t> cases[] = {{"abc", 900, 300}, {"a b c", 900, 180}, {"né", 10, 5},
                                                               {"abcd", 3, 0},    {"", 900, 0},        {"\n", 40, 40}};
    for (const auto& [text, typingMs, delay] : cases) EXPECT_EQ(CharacterDelay(text, typingMs), delay) << text;
}

TEST_F(DialogActionsTest, TypesTheTextOneCodePointPerDelayThenPauses) {
    // Twelve code points in 1200 ms: one every 100 ms, six frames.
    ShowDialogView& view = Show({.id = "ole", .typingMs = 1200, .timeSleep = 500});
    ASSERT_FALSE(recorder.Plays().empty());
    EXPECT_EQ(recorder.Plays().front().group, "Think");

    // Each entry is a string because "¡", "é" and "ñ" take two bytes in UTF-8. Typing by bytes
    // would show broken text and fail the comparison.
    const std::vector<std::string> characters = {"¡", "O", "l", "é", ",", " ", "s", "e", "ñ", "o", "r", "!"};
    std::string expected;
    // The first character is already there when Show returns. Each then stands alone for five
    // frames, and the sixth brings the next one, or after "!" starts the pause.
    for (const std::string& character : characters) {
        expected += character;
        EXPECT_EQ(Typed(view).Text(), expected);
        Step(5);
        EXPECT_EQ(Typed(view).Text(), expected);
        Step();
    }
    // The last character's delay has passed; then the pause of 500 ms, 30 frames.
    Step(29);
    EXPECT_FALSE(Done());
    Step();
    EXPECT_TRUE(Done());
    EXPECT_TRUE(view.Owner().ActiveInHierarchy());  // without auto-hide the bubble stays
}

// The box is the text plus its margins: "Hello" gives 5 * 22 + 44 = 154 by 52.8 + 88 = 140.8. The
// long text is cut off at 800 wide and needs three lines, as 74 code points do not fit in two of
// 34. An empty text leaves the bare margins.
TEST_F(DialogActionsTest, TheBoxFitsTheWholeTextAndWrapsItPastTheWidthLimit) {
    struct Case {
        std::string id;
        Vec2 box;
        size_t lines;
    };
    const Case cases[] = {
        {"hello", {5 * 22 + 44, lineHeight + 88}, 1},
        {"empty", {44, 88}, 0},
        // 74 code points, 1672 units on one line; 34 fit in the 756 inside the margins.
        {"long", {800, 3 * lineHeight + 88}, 3},
    };
    for (const Case& c : cases) {
        ShowDialogView& view = Show({.id = c.id});
        Vec2 box = SizeOf(view, "Box");
        EXPECT_NEAR(box.x, c.box.x, 1e-3) << c.id;
        EXPECT_NEAR(box.y, c.box.y, 1e-3) << c.id;
        // Equal sizes make the typed text wrap within the same width as the full text, so the box
        // does not have to grow while typing.
        EXPECT_EQ(SizeOf(view, "Box/TextFixed/TextContent"), SizeOf(view, "Box/TextFixed")) << c.id;
        auto& fixed = *Part(view, "Box/TextFixed").GetComponent<Engine::Label>();
        EXPECT_EQ(fixed.CurrentLayout().Lines().size(), c.lines) << c.id;
        // These boxes fit on screen, so the script's offset is kept unchanged even at the full
        // width.
        EXPECT_EQ(Part(view, "Box").GetComponent<Engine::RectTransform>()->AnchoredPosition(), (Vec2{100, 300}));
    }
}

// Wherever a script puts it, a bubble lies wholly on screen inside the safe margin (24 units, 12
// pixels on this half-size screen), its tail still leaning toward where the script meant it.
TEST_F(DialogActionsTest, ABubbleNearAnEdgeIsMovedOnScreenWithItsTailTowardItsSpeaker) {
    struct Case {
        const char* edge;
        Vec2 offset;
        const char* id;
        float tailLean;  // the sign of the tail's x from the box's centre
    };
    const Case cases[] = {
        {"left", {-900, 0}, "hello", -1},
        {"right", {900, 0}, "long", 1},
        {"top", {100, 1000}, "long", 0},
        {"bottom", {-100, -1000}, "hello", 0},
    };
    for (const Case& c : cases) {
        ShowDialogView& view = Show({.id = c.id, .offset = c.offset});
        // The view's own rectangle serves as the screen, in the same pixels as the parts measured
        // against it.
        const Engine::Rect screen = view.Owner().GetComponent<Engine::RectTransform>()->WorldBounds();
        const Engine::Rect box = WorldBoundsOf(view, "Box"), tail = WorldBoundsOf(view, "Box/TextFixed/Tail");
        for (const Engine::Rect& part : {box, tail}) {
            EXPECT_GE(part.x, screen.x + 12 - 1e-3) << c.edge;
            EXPECT_LE(part.Max().x, screen.Max().x - 12 + 1e-3) << c.edge;
            EXPECT_GE(part.y, screen.y + 12 - 1e-3) << c.edge;
            EXPECT_LE(part.Max().y, screen.Max().y - 12 + 1e-3) << c.edge;
        }
        const float lean = tail.Center().x - box.Center().x;
        // Multiplying by the expected sign makes one check serve both sides: a lean of -30 toward
        // the left gives -30 * -1 = 30. Where the box is moved just up or down, the tail stays
        // centred.
        if (c.tailLean == 0)
            EXPECT_NEAR(lean, 0, 1e-3) << c.edge;
        else
            EXPECT_GT(lean * c.tailLean, 0) << c.edge;
    }
}

// The typing budget of 900 ms adds nothing when there is nothing to type. The pause of 250 ms is
// 15 frames, so the dialog is still open after 14 and ends on the next.
TEST_F(DialogActionsTest, AnEmptyTextTypesNothingAndOnlyPauses) {
    ShowDialogView& view = Show({.id = "empty", .typingMs = 900, .timeSleep = 250});
    EXPECT_EQ(Typed(view).Text(), "");
    Step(14);
    EXPECT_FALSE(Done());
    Step();
    EXPECT_TRUE(Done());
}

// 3 ms over five code points gives a delay of 0, yet each character still takes a frame, so the
// text does not appear all at once.
TEST_F(DialogActionsTest, ABudgetSmallerThanTheTextTypesACharacterEveryFrame) {
    ShowDialogView& view = Show({.id = "hello", .typingMs = 3});
    for (std::string expected : {"H", "He", "Hel", "Hell", "Hello"}) {
        EXPECT_EQ(Typed(view).Text(), expected);
        Step();
    }
    Step();  // the pause of 0 ms
    EXPECT_TRUE(Done());
}

TEST_F(DialogActionsTest, AMissingTextIdTypesThePlaceholderTheServiceGives) {
    ShowDialogView& view = Show({.id = "nope"});
    // The placeholder has 20 code points at one a frame, so 30 frames are enough to type it.
    Step(30);
    EXPECT_EQ(Typed(view).Text(), "Missing nope English");
}

// "left" mirrors the tail with a scale of -1, while "right" and "up" both keep 1. The tail starts
// at x 0 in the template, so an offset of 25 puts it at 25.
TEST_F(DialogActionsTest, TheTailPointsToItsSideAndMovesByTheOffsetFromWhereItIs) {
    const std::pair<std::string, float> sides[] = {{"left", -1}, {"right", 1}, {"up", 1}};
    for (const auto& [side, scaleX] : sides) {
        ShowDialogView& view = Show({.side = side, .offsetTailX = 25});
        auto& tail = *Part(view, "Box/TextFixed/Tail").GetComponent<Engine::RectTransform>();
        EXPECT_FLOAT_EQ(tail.GetTransform().LocalScale().x, scaleX) << side;
        EXPECT_FLOAT_EQ(tail.AnchoredPosition().x, 25) << side;
        EXPECT_EQ(view.PositionType(), side);
    }
}

TEST_F(DialogActionsTest, AutoHideReturnsTheBubbleAfterThePauseInGameTime) {
    ShowDialogView& kept = Show({.id = "empty", .autoHide = false, .timeSleep = 500});
    Step(30);
    ASSERT_TRUE(Done());
    // A weak handle, because the object is expected to go away during the test; a plain reference
    // could not be asked whether it still exists.
    Engine::Weak<Engine::GameObject> hidden = &Show({.id = "empty", .autoHide = true, .timeSleep = 500}).Owner();
    Step(30);
    ASSERT_TRUE(Done());

    // The time scale is static and outlasts the test, so nothing that can return early, such as an
    // ASSERT, belongs between here and setting it back to 1.
    Engine::Time::SetTimeScale(0);  // a paused game keeps the bubble up
    Step(60);
    EXPECT_TRUE(hidden);
    Engine::Time::SetTimeScale(1);
    // The 60 paused frames do not count. Once time runs again, the bubble must last 25 frames and
    // be gone by the 35th.
    Step(25);
    EXPECT_TRUE(hidden);
    Step(10);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(kept.Owner().ActiveInHierarchy());  // two dialogs without auto-hide would both stay
    Engine::Time::SetTimeScale(1);
}

TEST_F(DialogActionsTest, ACancelledDialogKeepsWhatWasTypedAndHidesNothing) {
    ShowDialogView& view = Show({.id = "hello", .autoHide = true, .typingMs = 500, .timeSleep = 100});
    // 500 ms over five characters is 6 frames each, so after 8 frames "H" and "e" are out and "l"
    // is due at the 12th.
    Step(8);
    RunScript("source:Cancel()");
    Step();
    // The completion callback does not run for a cancelled dialog, and two seconds later the
    // bubble is still up although auto-hide was asked for.
    EXPECT_FALSE(Done());
    EXPECT_EQ(Typed(view).Text(), "He");
    StepSeconds(2);
    EXPECT_TRUE(view.Owner().ActiveInHierarchy());
}

// Each call must raise a Lua error whose message contains the given fragment. 0/0 is NaN in Lua,
// and since NaN compares false with everything, a plain test for "above 512" would let it through.
TEST_F(DialogActionsTest, ScriptArgumentsOfTheWrongTypeAreScriptErrorsNamingTheOperation) {
    const std::pair<std::string, std::string> calls[] = {
        {R"(timelineFactory:ShowDialog("hello", "yes", "left", 44, 900, 0, 0, 0, 0))", "boolean expected, got string"},
        {R"(timelineFactory:ShowDialog("hello", true, "left", 44, 900.5, 0, 0, 0, 0))", "no integer representation"},
        {R"(timelineFactory:ShowDialog("hello", true, "left", 44, 900))", "ShowDialog"},
        {R"(timelineFactory:ShowDialog("hello", true, "left", 20000, 900, 0, 0, 0, 0))", "fontSize must be above 0"},
        {R"(timelineFactory:ShowDialog("hello", true, "left", 0/0, 900, 0, 0, 0, 0))", "at most 512"},
        {R"(timelineFactory:Choice("a"):AddChoice("a", "IconPaw", 5))", "AddChoice"},
    };
    for (const auto& [call, message] : calls) {
        try {
            RunScript(call);
            // Reached when the script raised no error, which would otherwise pass unnoticed.
            ADD_FAILURE() << call;
        } catch (const Engine::Lua::Error& e) {
            EXPECT_NE(e.Message().find(message), std::string::npos) << e.Message();
        }
    }
    EXPECT_TRUE(world().FindAll<ShowDialogView>().empty());
}

TEST_F(DialogActionsTest, ABubbleDestroyedWhileTypingIsLeftAloneAndTheDialogStillEnds) {
    ShowDialogView& view = Show({.id = "hello", .autoHide = true, .typingMs = 500, .timeSleep = 100});
    // From here `view` refers to a destroyed object and must not be used. Typing and pause take
    // 600 ms together, so one second covers the rest of the dialog, including the auto-hide that
    // finds no bubble.
    world().DestroyImmediate(view.Owner());
    StepSeconds(1);
    EXPECT_TRUE(Done());
}

}  // namespace
