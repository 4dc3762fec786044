/*
 * Runs tweens on UI components in stepped time and reads the animated values back. Each test
 * places its widgets under one canvas, starts tweens through the component they change, then
 * advances the clock. A tween can end in three ways here: by reaching its target, by a kill
 * through its component, or with the destruction of the object that owns the component.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/Label.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Engine::Ease;
namespace Tweens = Engine::Tweens;

class UiTweensTest : public Testing::UiFixture {
protected:
    UiTweensTest() : canvas(MakeCanvas("canvas")) {}
    Engine::GameObject& canvas;
};

TEST_F(UiTweensTest, OpacitiesAndFillAmountsFollowTheTween) {
    auto& group = canvas.AddComponent<Engine::CanvasGroup>();
    Engine::Image& bar = MakeImage(canvas, "bar", {0, 0}, {100, 10});
    auto& label = MakeRect(canvas, "label", {0, 0}, {100, 10}).AddComponent<Engine::Label>();
    bar.SetFillAmount(0);
    Tweens::Fade(group, 0, 1, {.ease = Ease::Linear});
    Tweens::Fade(label, 0.2f, 1, {.ease = Ease::Linear});
    Tweens::FillAmount(bar, 1, 1, {.ease = Ease::Linear});
    StepSeconds(0.5);
    // Linear easing makes the midpoint easy to work out: the label goes from 1 to 0.2, so half a
    // second gives 1 - 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(label.Alpha(), 0.6f, 1e-3f);
    EXPECT_NEAR(bar.FillAmount(), 0.5f, 1e-3f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1);
}

TEST_F(UiTweensTest, KillingByTheComponentStopsItsTweensWhereTheyAre) {
    Engine::Image& bar = MakeImage(canvas, "bar", {0, 0}, {100, 10});
    bar.SetFillAmount(0);
    Tweens::FillAmount(bar, 1, 1, {.ease = Ease::Linear});
    StepSeconds(0.25);
    // Kill returns the number of tweens it ended. The value is sampled after the kill, so the next
    // second only has to leave it unchanged.
    EXPECT_EQ(Tweens::Kill(bar), 1);
    float stopped = bar.FillAmount();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(bar.FillAmount(), stopped);

    Tweens::Fade(bar, 0, 1);
    world().Destroy(bar.Owner());
    StepSeconds(1);  // the tween of the destroyed image goes with it
    EXPECT_EQ(host.Tweens().ActiveCount(), 0u);
}

}  // namespace
