/*
 * Sends taps at overlapping buttons and counts which of them hears the click. The fixture builds
 * two canvases with a button in the middle of each, so a tap at the screen centre always has two
 * candidates and the counters show whether it was caught, passed on or swallowed. Further tests
 * cover presses that end elsewhere, input queued for the next frame, layout without drawing, and
 * click listeners on copied objects. Button listeners hold references to the counters, so a
 * counter must outlive its button.
 */
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Engine::Button;
using Engine::CanvasGroup;
using Engine::Vec2;

// Two buttons on two canvases, the upper canvas drawn over the lower one. The screen centre
// (270, 480) hits both.
struct Layers {
    // The buttons' listeners refer to these two counters directly, so a Layers object must stay in
    // place while its buttons exist.
    int lowerTaps = 0, upperTaps = 0;
    Engine::GameObject* lowerCanvas = nullptr;
    Engine::GameObject* upperCanvas = nullptr;
    Button* lower = nullptr;
    Button* upper = nullptr;
};

class EventSystemTest : public Testing::UiFixture {
protected:
    EventSystemTest() { Build(layers); }

    // The second argument of MakeCanvas is the sorting order, and the higher one lies on top. Also
    // called by tests that need a fresh pair after changing the old one.
    void Build(Layers& l) {
        l.lowerCanvas = &MakeCanvas("lower", 0);
        l.upperCanvas = &MakeCanvas("upper", 1);
        l.lower = &MakeButton(*l.lowerCanvas, l.lowerTaps);
        l.upper = &MakeButton(*l.upperCanvas, l.upperTaps);
    }

    Button& MakeButton(Engine::GameObject& canvas, int& taps) {
        auto& image = MakeImage(canvas, "button", {0, 0}, {200, 100});
        auto& button = image.Owner().AddComponent<Button>();
        button.OnClick().AddListener([&taps] { ++taps; });
        return button;
    }

    void TapCentre() { display.Events().Tap({270, 480}); }

    Layers layers;
};

TEST_F(EventSystemTest, ATapGoesToTheTopmostReceiverOnly) {
    TapCentre();
    EXPECT_EQ(layers.upperTaps, 1);
    EXPECT_EQ(layers.lowerTaps, 0);
    display.Events().Tap({10, 10});  // outside both
    EXPECT_EQ(layers.upperTaps + layers.lowerTaps, 1);
}

TEST_F(EventSystemTest, WhatTheUpperLayerSaysDecidesWhetherTheTapPassesOrIsSwallowed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get the layers to change as an argument.
        void (*setUp)(Layers&);
        int upper, lower;
    };
    // The two numbers are the taps expected on the upper and the lower button: 1, 0 means caught
    // by the upper one, 0, 1 passed through to the lower one, and 0, 0 swallowed, so that neither
    // hears it.
    const Case cases[] = {
        {"a group that does not block lets it through",
         [](Layers& t) { t.upperCanvas->AddComponent<CanvasGroup>().SetBlocksTouches(false); }, 0, 1},
        {"a group that is not interactable swallows it",
         [](Layers& t) { t.upperCanvas->AddComponent<CanvasGroup>().SetInteractable(false); }, 0, 0},
        {"a button that is not interactable swallows it", [](Layers& t) { t.upper->SetInteractable(false); }, 0, 0},
        {"a transparent but blocking group still catches it",
         [](Layers& t) { t.upperCanvas->AddComponent<CanvasGroup>().SetAlpha(0); }, 1, 0},
        {"nested: an outer group that does not block wins over an inner one that does",
         [](Layers& t) {
             t.upperCanvas->AddComponent<CanvasGroup>().SetBlocksTouches(false);
             // The inner group keeps its default settings and would block by itself; the outer one
             // must still win.
             t.upper->Owner().AddComponent<CanvasGroup>();
         },
         0, 1},
        {"a disabled touch receiver lets it through",
         [](Layers& t) { t.upperCanvas->GetComponent<Engine::TouchReceiver>()->SetEnabled(false); }, 0, 1},
        {"a disabled canvas lets it through",
         [](Layers& t) { t.upperCanvas->GetComponent<Engine::Canvas>()->SetEnabled(false); }, 0, 1},
        {"a graphic that is no touch target lets it through",
         [](Layers& t) { t.upper->Owner().GetComponent<Engine::Image>()->SetTouchTarget(false); }, 0, 1},
        {"an inactive button lets it through", [](Layers& t) { t.upper->Owner().SetActive(false); }, 0, 1},
        {"a higher sorting order puts the lower canvas on top",
         [](Layers& t) { t.lowerCanvas->GetComponent<Engine::Canvas>()->SetSortingOrder(5); }, 0, 1},
    };
    // The pair built by the constructor covers the same point and would compete for the taps of
    // the cases below. Its pointers in layers must not be used after this.
    world().DestroyImmediate(*layers.lowerCanvas);
    world().DestroyImmediate(*layers.upperCanvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layers fresh;
        Build(fresh);
        c.setUp(fresh);
        TapCentre();
        EXPECT_EQ(fresh.upperTaps, c.upper);
        EXPECT_EQ(fresh.lowerTaps, c.lower);
        // Both canvases go before the counters in fresh leave scope, and before the next case puts
        // its own buttons in the same place.
        world().DestroyImmediate(*fresh.lowerCanvas);
        world().DestroyImmediate(*fresh.upperCanvas);
    }
}

// A tap needs press and release on the same button. The first pair leaves the button before the
// release, the second only arrives on it for the release.
TEST_F(EventSystemTest, ReleasingOffTheButtonIsNoTap) {
    display.Events().PointerDown({270, 480});
    display.Events().PointerUp({10, 10});
    display.Events().PointerDown({10, 10});
    display.Events().PointerUp({270, 480});
    EXPECT_EQ(layers.upperTaps, 0);
}

TEST_F(EventSystemTest, AButtonDestroyedDuringThePressIsForgotten) {
    display.Events().PointerDown({270, 480});
    // The lower button is now the topmost one under the finger, yet the release must not become
    // its tap.
    world().DestroyImmediate(layers.upper->Owner());
    display.Events().PointerUp({270, 480});
    EXPECT_EQ(layers.lowerTaps, 0);  // the press began on the upper button
    TapCentre();
    EXPECT_EQ(layers.lowerTaps, 1);
}

TEST_F(EventSystemTest, QueuedTapsArriveWithTheNextFrame) {
    display.QueueTap({270, 480});
    EXPECT_EQ(layers.upperTaps, 0);
    Step();
    EXPECT_EQ(layers.upperTaps, 1);
    // A second frame shows that the queue was emptied and the tap is not delivered twice.
    Step();
    EXPECT_EQ(layers.upperTaps, 1);
}

// Nothing is drawn without pixels, but the layout still runs every frame for the taps of the next.
TEST_F(EventSystemTest, WithoutPixelsTapsFindTheButtonWhereTheLayoutMovedIt) {
    // Guards the premise: in any other display mode the test would not show that layout works
    // without drawing.
    ASSERT_EQ(display.Mode(), Engine::DisplayMode::Null);
    // Both fixture buttons cover the screen centre and could catch taps meant for the column.
    layers.upper->Owner().SetActive(false);
    layers.lower->Owner().SetActive(false);
    auto& column = MakeRect(*layers.upperCanvas, "column", {0, 0}, {200, 400});  // top edge at y 280
    column.AddComponent<Engine::LayoutGroup>();
    auto& spacer = *MakeRect(column, "spacer", {0, 0}, {200, 100}).GetComponent<Engine::RectTransform>();
    int taps = 0;
    MakeButton(column, taps);  // 100 high, below the spacer
    struct Case {
        float spacer;
        float hitY, missY;  // screen y
    };
    // The column starts at y 280. A spacer of 100 puts the button at 380..480, so 430 hits and 530
    // misses; a spacer of 200 moves it to 480..580 and swaps the two.
    for (const Case& c : {Case{100, 430, 530}, Case{200, 530, 430}}) {
        SCOPED_TRACE(c.spacer);
        spacer.SetSizeDelta({200, c.spacer});
        // Lets the layout place the button for the new spacer height before any tap is queued
        // against it.
        Step();
        taps = 0;
        display.QueueTap({270, c.hitY});
        display.QueueTap({270, c.missY});
        Step();
        EXPECT_EQ(taps, 1);
    }
}

TEST_F(EventSystemTest, ListenersAddedByCodeGoWithoutTouchingTemplateWiring) {
    // A template whose button sends "Bump" to a counter in the same tree.
    struct Counter : Engine::ComponentOf<Counter> {
        int bumps = 0;
        // Returns whether the message was handled. The count goes up only for "Bump", and the
        // raised count is non-zero, so it also serves as the true result.
        bool ReceiveMessage(std::string_view name) override { return name == "Bump" && ++bumps; }
    };
    // Detached from the world, so the template itself cannot be tapped; only its copy on the upper
    // canvas can.
    auto source = Engine::GameObject::CreateDetached("template");
    source->AddComponent<Engine::RectTransform>().SetSizeDelta({100, 100});
    source->AddComponent<Engine::Image>();
    auto& counter = source->AddComponent<Counter>();
    auto& button = source->AddComponent<Button>();
    // Stores a target and a message name rather than a function, which lets it be carried over to
    // a copy.
    button.OnClick().AddPersistentListener(*source, "Bump");
    int byCode = 0;
    button.OnClick().AddListener([&] { ++byCode; });

    auto& copy = world().Instantiate(*source, &layers.upperCanvas->GetTransform());
    auto& copied = *copy.GetComponent<Button>();
    EXPECT_EQ(copied.OnClick().ListenerCount(), 0u);  // code's listeners stay with their instance
    EXPECT_EQ(copied.OnClick().PersistentListenerCount(), 1u);
    // Adds 10 where the template's listener adds 1, so the total of 10 below proves that only the
    // copy's listener ran.
    copied.OnClick().AddListener([&] { byCode += 10; });
    TapCentre();
    EXPECT_EQ(copy.GetComponent<Counter>()->bumps, 1);
    // The wiring pointed at the template's own tree, and in the copy it points at the copy, so the
    // template's counter stays at 0.
    EXPECT_EQ(counter.bumps, 0);
    EXPECT_EQ(byCode, 10);

    // Removes only what was added by code; the persistent wiring stays, as the second bump shows.
    copied.OnClick().RemoveAllListeners();
    TapCentre();
    EXPECT_EQ(copy.GetComponent<Counter>()->bumps, 2);
    EXPECT_EQ(byCode, 10);

    // Wiring to an object that has no such hook is a template mistake worth a warning.
    copied.OnClick().AddPersistentListener(*layers.upperCanvas, "Nope");
    TapCentre();
    EXPECT_TRUE(log.Contains("No component of upper handles the message Nope", Engine::LogLevel::Warning));
}

}  // namespace
