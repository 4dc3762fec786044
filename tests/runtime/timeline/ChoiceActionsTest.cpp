/*
 * Plays choices through to their end in a simulated level and checks what the player sees, which
 * option timelines run and how the choice finishes. A test builds a choice from a script or in
 * C++, steps frames until its view has popped in, then picks by tap, button event, number key or
 * trace watcher. Each option's timeline is a Probe that writes its name to the shared `runs`, so
 * the order of that vector is the evidence of what ran. Picks take effect in a later frame, so a
 * test steps before it reads `runs` or the task.
 */
#include "engine/tasks/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "runtime/timeline/ChoiceActions.h"
#include "runtime/timeline/TimelineFactory.h"
#include "runtime/timeline/TimelineTrace.h"
#include "tests/runtime/timeline/ChoiceDialogFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::CancellationSource;
using Engine::Task;
using Quill::Timeline::Views::ChoiceItemView;
using Quill::Timeline::Views::ChoiceView;
using Quill::Timeline::Choice::Choice;
using Quill::Timeline::Choice::ChoiceTimeline;

// Script choices report their end through the global `done`, read by Done(). Choices built in C++
// are followed through `running`, which can also tell a cancelled end from a failed one.
class ChoiceActionsTest : public Testing::ChoiceDialogFixture {
protected:
    // Executes the choice and steps until its view is on screen with every item popped in.
    ChoiceView& Offer(Choice& choice, CancellationSource* cancel = nullptr) {
        // The task is kept in a member so that a test can still ask for IsCanceled() or
        // IsFaulted() after this returns. Without a source the choice gets a default token, so
        // that test has no means of cancelling it.
        running = choice.Execute(cancel ? cancel->Token() : Engine::CancellationToken{});
        return Offered();
    }

    // The same for a choice a script executed.
    ChoiceView& OfferFromScript(std::string_view script) {
        RunScript(script);
        return Offered();
    }

    // Gives up after 60 frames without a view. It throws instead of using ASSERT because fatal
    // gtest assertions need a function returning void. The extra half second outlasts the pop-in,
    // so callers find the items at full scale.
    ChoiceView& Offered() {
        ChoiceView* view = StepUntilFound([&] { return world().FindFirst<ChoiceView>(); });
        if (!view) throw std::runtime_error("no choice view was spawned");
        StepSeconds(0.5);
        return *view;
    }

    // at() makes an index past the view's items throw, which fails the test instead of reading out
    // of bounds.
    ChoiceItemView& Item(ChoiceView& view, size_t index) { return *view.ChoiceItemViews().at(index); }

    // Raises the button's event directly, with no pointer input or hit test. Use Tap when the
    // item's place on screen matters; two Clicks without a Step between them fall in the same
    // frame.
    void Click(ChoiceView& view, size_t index) {
        Item(view, index).Owner().GetComponent<Engine::Button>()->OnClick().Invoke();
    }

    // A real tap at the item's centre, in screen pixels from the top left.
    void Tap(ChoiceView& view, size_t index) {
        Testing::TapCentre(display, *Item(view, index).Owner().GetComponent<Engine::RectTransform>());
    }

    // Used by the choices built in C++; scripts go through the global timelineFactory, which is a
    // separate instance.
    Quill::Timeline::TimelineFactory factory;
    Task<> running;
};

TEST_F(ChoiceActionsTest, TappingTheSecondOptionRunsOnlyItsTimelineAndTheChoiceEndsWithIt) {
    // The name marked correct decides nothing.
    ChoiceView& view = OfferFromScript(R"(
        local choice = timelineFactory:Choice("Watering can")
        assert(choice:AddChoice("Watering can", "IconWateringCan", probe("can")) == choice)
        choice:AddChoice("Pond", "IconPond", probe("pond"))
        choice:WhenComplete(function() done = true end):Execute(nil))");
    // The script's probe() call has already put this Probe in the map. Clearing the flag before
    // the tap keeps the option's timeline waiting, so the state between the pick and the end can
    // be checked.
    probes["pond"]->released = false;
    EXPECT_TRUE(Item(view, 0).IsActive());
    EXPECT_TRUE(Item(view, 1).IsActive());
    // Two options were added, so the third item view stays off.
    EXPECT_FALSE(Item(view, 2).IsActive());
    EXPECT_EQ(Item(view, 1).Owner().Name(), "Pond");
    EXPECT_EQ(Item(view, 1).GetTransform().LocalScale(), (Engine::Vec3{1, 1, 1}));

    Tap(view, 1);
    Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"pond"}));
    EXPECT_FALSE(Item(view, 0).IsActive());  // the options go as soon as one is tapped
    EXPECT_FALSE(Done());

    // Lets the probe's wait pass; two frames are enough for the option and then the choice to end,
    // after which the view is gone and its template unloaded.
    probes["pond"]->released = true;
    Step(2);
    EXPECT_TRUE(Done());
    EXPECT_FALSE(world().FindFirst<ChoiceView>(true));
    EXPECT_FALSE(catalog.IsLoaded("ChoiceView"));
    EXPECT_TRUE(log.Contains("Choice Watering can"));
    EXPECT_TRUE(log.Contains("AddChoice Pond"));
    EXPECT_TRUE(log.Contains("Choice OnExecute Watering can"));
    EXPECT_TRUE(log.Contains("OnClickOptionHandle Pond"));
}

// KeyPress returns whether anything handled the key. Digit n stands for the n-th shown option, so
// Digit2 runs "pond", while Digit3 is refused because just two options are shown.
TEST_F(ChoiceActionsTest, NumberKeysPickTheShownOptionsInOrderWhileTheChoiceIsShown) {
    OfferFromScript(R"(
        timelineFactory:Choice("Pond"):AddChoice("Watering can", "IconWateringCan", probe("can"))
            :AddChoice("Pond", "IconPond", probe("pond")):Execute(nil))");
    EXPECT_FALSE(display.Events().KeyPress(Engine::Key::Digit3));  // no third option
    EXPECT_FALSE(display.Events().KeyPress(Engine::Key::Enter));
    EXPECT_TRUE(display.Events().KeyPress(Engine::Key::Digit2));
    Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"pond"}));
    Step(2);
    EXPECT_FALSE(display.Events().KeyPress(Engine::Key::Digit1));  // the view went with the choice
    EXPECT_EQ(runs, (std::vector<std::string>{"pond"}));
}

// The second callback is asked to choose, and its empty optional leaves the choice to the player.
// The tap is then told as a "choicePicked" event with the choice's name first and the option's
// name second.
TEST_F(ChoiceActionsTest, AWatcherThatLeavesTheChoiceToATapHearsWhichOptionWasTapped) {
    std::vector<std::string> events;
    Quill::Timeline::TimelineTrace::Scope watching(
        [&](std::string_view event, std::span<const Quill::Timeline::TraceField> fields) {
            // std::get throws if a field holds another type, so the filter has to come before the
            // loop: the fields of other events may not be strings.
            if (event != "choicePicked") return;
            for (const auto& field : fields) events.emplace_back(std::get<std::string_view>(field.value));
        },
        [](std::string_view, const std::vector<std::string>&) { return std::optional<std::string>(); });
    ChoiceView& view = OfferFromScript(R"(
        timelineFactory:Choice("Watering can"):AddChoice("Watering can", "IconWateringCan", probe("can"))
            :AddChoice("Pond", "IconPond", probe("pond")):Execute(nil))");
    EXPECT_TRUE(events.empty());
    Tap(view, 1);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Watering can", "Pond"}));
}

// Here the second callback returns an option's name, so no tap is made. "Pond" is the option's
// name while "pond" is its probe's, which is why the answer and the entry in `runs` differ in
// case.
TEST_F(ChoiceActionsTest, AWatchingChooserAnswersInThePlayersPlace) {
    std::vector<std::string> offered, picks;
    Quill::Timeline::TimelineTrace::Scope watching(
        [&](std::string_view event, std::span<const Quill::Timeline::TraceField>) {
            if (event == "choicePicked") picks.emplace_back(event);
        },
        [&](std::string_view choice, const std::vector<std::string>& options) {
            offered = options;
            // Putting the choice's name in front lets one comparison cover both arguments: the
            // first "Watering can" is the choice, the second is its option.
            offered.insert(offered.begin(), std::string(choice));
            return std::optional<std::string>("Pond");
        });
    RunScript(R"(
        timelineFactory:Choice("Watering can"):AddChoice("Watering can", "IconWateringCan", probe("can"))
            :AddChoice("Pond", "IconPond", probe("pond")):Execute(nil))");
    // StepUntilFound compares the result with nullptr, so the vector's address stands for
    // "something has run". Offered() is not used because this test does not depend on a view
    // appearing.
    StepUntilFound([&] { return runs.empty() ? nullptr : &runs; });
    EXPECT_EQ(offered, (std::vector<std::string>{"Watering can", "Watering can", "Pond"}));
    EXPECT_EQ(runs, (std::vector<std::string>{"pond"}));
    EXPECT_TRUE(picks.empty());  // the watcher's own answer is not told back to it
}

TEST_F(ChoiceActionsTest, EachItemShowsTheIconLoadedByItsKey) {
    auto choice = ChoiceTimeline::Choice(factory, "a");
    choice->AddChoice("a", "IconPaw", MakeProbe("a")).AddChoice("b", "NoSuchIcon", MakeProbe("b"));
    ChoiceView& view = Offer(*choice);
    auto iconOf = [&](size_t index) {
        return Item(view, index)
            .Owner()
            .GetTransform()
            .Find("Icon")
            ->Owner()
            .GetComponent<Engine::Image>()
            ->GetSprite();
    };
    // Must be fatal, since the next line dereferences the sprite.
    ASSERT_NE(iconOf(0), nullptr);
    EXPECT_EQ(iconOf(0)->texture->Name(), "IconPaw");
    // A missing icon leaves the placeholder and is logged; the item can still be picked.
    EXPECT_NE(iconOf(1)->texture->Name(), "NoSuchIcon");
    EXPECT_TRUE(log.Contains("The icon NoSuchIcon could not be loaded", Engine::LogLevel::Error));
    Click(view, 1);
    Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"b"}));
}

// A pick selects by name, not by position: clicking the third item, the second "Run", runs "first"
// and then "second", and leaves "slow" out. Holding "first" shows that "second" waits for it
// instead of running alongside.
TEST_F(ChoiceActionsTest, TwoOptionsOfOneNameBothRunOneAfterTheOtherInListOrder) {
    ChoiceView& view = OfferFromScript(R"(
        timelineFactory:Choice("Run")
            :AddChoice("Run", "IconRun", probe("first"))
            :AddChoice("Slow", "IconSlow", probe("slow"))
            :AddChoice("Run", "IconRun", probe("second"))
            :WhenComplete(function() done = true end):Execute(nil))");
    probes["first"]->released = false;

    Click(view, 2);
    Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"first"}));
    probes["first"]->released = true;
    Step(2);
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(Done());
}

// Clicks are not acted on at once but read in the next frame, and a later click replaces an
// earlier one. "Shout" then "Peek" without a Step between them therefore runs just "peek".
TEST_F(ChoiceActionsTest, TheLastTapBeforeTheFrameTestWins) {
    ChoiceView& view = OfferFromScript(R"(
        timelineFactory:Choice("Peek"):AddChoice("Peek", "IconPeek", probe("peek"))
            :AddChoice("Shout", "IconShout", probe("shout")):WhenComplete(function() done = true end):Execute(nil))");

    Click(view, 1);
    Click(view, 0);
    Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"peek"}));
    Step();  // the option's own wait is first tested a frame later
    EXPECT_TRUE(Done());
}

TEST_F(ChoiceActionsTest, OptionsBeyondTheItemViewsAreDroppedAndCannotBePicked) {
    constexpr size_t options = 8;
    // A watcher answering in the player's place is offered only what a player could tap.
    std::vector<std::string> offered;
    // Returning no answer keeps the view up, so the same run can compare the names offered to the
    // watcher with the items on screen.
    Quill::Timeline::TimelineTrace::Scope watching(
        [](std::string_view, std::span<const Quill::Timeline::TraceField>) {},
        [&](std::string_view, const std::vector<std::string>& names) {
            offered = names;
            return std::optional<std::string>();
        });
    auto choice = ChoiceTimeline::Choice(factory, "0");
    for (size_t i = 0; i < options; ++i) choice->AddChoice(std::to_string(i), "IconPaw", MakeProbe(std::to_string(i)));
    ChoiceView& view = Offer(*choice);

    const size_t items = view.ChoiceItemViews().size();
    // Guards the premise of the test. If the view had room for all eight options, nothing would be
    // dropped and the loop over the warnings would check nothing.
    ASSERT_LT(items, options);
    for (size_t i = 0; i < items; ++i) {
        EXPECT_TRUE(Item(view, i).IsActive());
        EXPECT_EQ(Item(view, i).Option()->Name(), std::to_string(i));
    }
    // Options fill the item views in list order, so the dropped ones are the tail of the list.
    // With 3 item views, "3" to "7" would each be logged and the last name offered would be "2".
    for (size_t i = items; i < options; ++i)
        EXPECT_TRUE(log.Contains("ChoiceView has no free item view for the option " + std::to_string(i),
                                 Engine::LogLevel::Warning));
    ASSERT_EQ(offered.size(), items);
    EXPECT_EQ(offered.back(), std::to_string(items - 1));
}

// Cancelling ends the task without the cleanup of a normal end: the canvas stays enabled, the item
// stays active and no option runs.
TEST_F(ChoiceActionsTest, ACancelledWaitEndsTheChoiceAndLeavesTheViewShown) {
    CancellationSource cancel;
    auto choice = ChoiceTimeline::Choice(factory, "a");
    choice->AddChoice("a", "IconPaw", MakeProbe("a"));
    ChoiceView& view = Offer(*choice, &cancel);

    cancel.Cancel();
    Step();
    EXPECT_TRUE(running.IsCanceled());
    EXPECT_TRUE(Item(view, 0).IsActive());
    EXPECT_TRUE(view.Owner().GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_TRUE(runs.empty());
}

// The probe throws as soon as it runs, and the error surfaces as a faulted task. The view is
// already hidden by then, but its template stays loaded, unlike after a choice that completes.
TEST_F(ChoiceActionsTest, AFailingOptionFailsTheChoiceAndLeavesTheViewHidden) {
    auto failing = MakeProbe("broken");
    failing->fails = true;
    auto choice = ChoiceTimeline::Choice(factory, "a");
    choice->AddChoice("a", "IconPaw", failing);
    ChoiceView& view = Offer(*choice);

    Click(view, 0);
    Step();
    EXPECT_TRUE(running.IsFaulted());
    EXPECT_FALSE(view.Owner().GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_TRUE(catalog.IsLoaded("ChoiceView"));
}

TEST_F(ChoiceActionsTest, AnItemPopsInWithAnOvershootEveryTimeItAppears) {
    auto choice = ChoiceTimeline::Choice(factory, "a");
    choice->AddChoice("a", "IconPaw", MakeProbe("a"));
    // Offer() would step half a second past the animation, so the choice is started by hand and
    // the item is caught in its first frames.
    running = choice->Execute({});
    ChoiceView* view = StepUntilFound([&] { return world().FindFirst<ChoiceView>(); });
    ASSERT_NE(view, nullptr);
    Engine::Transform& item = Item(*view, 0).GetTransform();
    EXPECT_LT(item.LocalScale().x, 0.2f);
    float largest = 0;
    // Thirty frames are the half second that Offered() waits. The largest scale must pass 1 on the
    // way, and the last must settle on 1.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        largest = std::max(largest, item.LocalScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_FLOAT_EQ(item.LocalScale().x, 1.0f);

    // No Step follows, so the scale has to drop to zero within SetActive itself; otherwise the
    // item would show at full size for a moment.
    Item(*view, 0).SetActive(false);
    Item(*view, 0).SetActive(true);
    EXPECT_EQ(item.LocalScale(), (Engine::Vec3{0, 0, 0}));
}

TEST_F(ChoiceActionsTest, AViewDestroyedUnderAWaitingChoiceLeavesItCancellable) {
    CancellationSource cancel;
    auto choice = ChoiceTimeline::Choice(factory, "a");
    choice->AddChoice("a", "IconPaw", MakeProbe("a"));
    // The returned reference is dropped on purpose, because the scene change destroys the view it
    // refers to.
    Offer(*choice, &cancel);
    world().ReplaceActiveScene("Next");  // the level's scene goes, and the view with it
    ASSERT_FALSE(world().FindFirst<ChoiceView>(true));
    // Gives the waiting choice a frame without its view before the cancel, so both the wait and
    // the cancellation have to cope with its absence.
    Step();
    cancel.Cancel();
    Step();
    EXPECT_TRUE(running.IsCanceled());
}

}  // namespace
