/*
 * Checks the effects that run over time on UI and particle objects: the full-screen fade, the fade
 * of a panel, the pulse of a badge and the timed end of a particle effect. Each test starts an
 * effect, steps frames and reads the canvas group, the scale or the object's life. Waits stop just
 * short of or just past an effect's end, so that they do not depend on the exact last frame. One
 * overlay serves the whole process and is found through a static instance.
 */
#include "engine/time/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/services/InternalPoolService.h"
#include "game/fitting/FittingTypes.h"
#include "game/fitting/ParticleAutoDestruct.h"
#include "game/fitting/UIEffects.h"
#include "runtime/timeline/TimelineFactory.h"
#include "tests/common/EngineFixture.h"

#include <algorithm>

namespace {

using namespace Game;
using Engine::CanvasGroup;

class UIEffectsTest : public Testing::EngineFixture {
protected:
    UIEffectsTest() { RegisterFittingTypes(); }

    // The overlay as the boot scene makes it: a group, then the effect.
    Engine::GameObject& MakeOverlay(const char* name = "Fade") {
        Engine::GameObject& object = world().CreateObject(name);
        // Inactive until both components are there, so the effect finds its group when it wakes.
        object.SetActive(false);
        object.AddComponent<CanvasGroup>();
        object.AddComponent<UIFadeEffect>();
        object.SetActive(true);
        return object;
    }

    // Alpha and both touch flags must agree; during a fade neither this nor Clear holds. The exact
    // comparison means a fade has to end on 1 itself, not close to it.
    static bool Covering(const CanvasGroup& group) {
        return group.Alpha() == 1 && group.BlocksTouches() && group.Interactable();
    }
    static bool Clear(const CanvasGroup& group) {
        return group.Alpha() == 0 && !group.BlocksTouches() && !group.Interactable();
    }
};

TEST_F(UIEffectsTest, TheOverlayWakesClear) { EXPECT_TRUE(Clear(*MakeOverlay().GetComponent<CanvasGroup>())); }

TEST_F(UIEffectsTest, FadeOutCoversAtOnceAndReleasesTouchesWhenClear) {
    Engine::GameObject& overlay = MakeOverlay();
    auto& group = *overlay.GetComponent<CanvasGroup>();
    overlay.GetComponent<UIFadeEffect>()->DoFadeOut(2);
    EXPECT_TRUE(Covering(group));
    StepSeconds(1);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.02f);
    EXPECT_TRUE(group.BlocksTouches());
    // At 1.95 s of 2 the overlay is nearly transparent but must still hold touches back; they are
    // released only at the end, which the next 0.1 s passes.
    StepSeconds(0.95);
    EXPECT_TRUE(group.BlocksTouches());
    StepSeconds(0.1);
    EXPECT_TRUE(Clear(group));
}

TEST_F(UIEffectsTest, FadeInBlocksAtOnceAndEndsCovering) {
    Engine::GameObject& overlay = MakeOverlay();
    auto& group = *overlay.GetComponent<CanvasGroup>();
    overlay.GetComponent<UIFadeEffect>()->DoFadeIn(0.5f);
    // Still transparent, yet touches are blocked before the first frame, so nothing underneath can
    // be tapped while the cover comes up.
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_TRUE(group.BlocksTouches());
    StepSeconds(0.55);
    EXPECT_TRUE(Covering(group));
}

TEST_F(UIEffectsTest, ANewerFadeWinsOverOneStillRunning) {
    Engine::GameObject& overlay = MakeOverlay();
    auto& group = *overlay.GetComponent<CanvasGroup>();
    auto& fade = *overlay.GetComponent<UIFadeEffect>();
    fade.DoFadeOut(2);
    StepSeconds(1);
    fade.DoFadeIn(0.5f);
    // Long enough for the first fade to have ended too: it had 1 s left and would have cleared the
    // overlay if it still ran.
    StepSeconds(2);
    EXPECT_TRUE(Covering(group));
}

TEST_F(UIEffectsTest, ASecondOverlayRemovesItself) {
    Engine::GameObject& first = MakeOverlay("First");
    // A weak reference, because the object is destroyed during the step; it then reads as null
    // where a plain reference would dangle.
    Engine::Weak<Engine::GameObject> second = &MakeOverlay("Second");
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(UIFadeEffect::Instance(), first.GetComponent<UIFadeEffect>());
    EXPECT_TRUE(first.SurvivesSceneLoads());
}

TEST_F(UIEffectsTest, TheLevelsFadeActionsReachTheOverlay) {
    auto& group = *MakeOverlay().GetComponent<CanvasGroup>();
    Quill::Timeline::TimelineFactory factory;
    // The action is given no overlay and has to find it by itself. Its result is let go, and the
    // frames stepped next carry the fade.
    factory.DoFadeIn(0.5f)->Execute({}).Forget();
    StepSeconds(0.55);
    EXPECT_TRUE(Covering(group));
    factory.DoFadeOut(0.5f)->Execute({}).Forget();
    StepSeconds(0.55);
    EXPECT_TRUE(Clear(group));
}

TEST_F(UIEffectsTest, AFadeInGroupFadesOnEveryEnable) {
    Engine::GameObject& panel = world().CreateObject("Panel");
    panel.SetActive(false);
    auto& group = panel.AddComponent<CanvasGroup>();
    panel.AddComponent<UIFadeIn>().durationFade = 0.5f;
    // The first run leaves alpha at 1, so only the second shows that enabling sets it back to 0
    // before fading.
    for (int run = 0; run < 2; ++run) {
        panel.SetActive(true);
        EXPECT_EQ(group.Alpha(), 0);
        StepSeconds(0.55);
        EXPECT_EQ(group.Alpha(), 1);
        panel.SetActive(false);
    }
}

TEST_F(UIEffectsTest, ThePulseScalesUpAndDownAndStopsWhenDisabled) {
    Engine::GameObject& badge = world().CreateObject("Badge");
    badge.SetActive(false);
    badge.GetTransform().SetLocalScale({2, 2, 1});
    auto& pulse = badge.AddComponent<UIAutoScale>();
    pulse.duration = 0.5f;
    pulse.factor = 1.5f;
    badge.SetActive(true);
    // Both start at the resting scale, so `smallest` moves only if the pulse dips below 2, and
    // `largest` should reach 2 x 1.5 = 3. The 135 frames are 2.25 s.
    float smallest = 2, largest = 2;
    for (int frame = 0; frame < 135; ++frame) {
        Step();
        smallest = std::min(smallest, badge.GetTransform().LocalScale().x);
        largest = std::max(largest, badge.GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(largest, 3, 1e-4f);
    EXPECT_NEAR(smallest, 2, 1e-4f);
    EXPECT_GT(badge.GetTransform().LocalScale().x, 2.1f);  // mid-pulse
    badge.SetActive(false);
    // Disabling puts the old scale back at once, without a frame in between; the second check
    // finds a tween that would still write afterwards.
    EXPECT_EQ(badge.GetTransform().LocalScale(), (Engine::Vec3{2, 2, 1}));
    StepSeconds(1);
    EXPECT_EQ(badge.GetTransform().LocalScale(), (Engine::Vec3{2, 2, 1}));
}

class ParticleAutoDestructTest : public Testing::EngineFixture {
protected:
    // Holds the registration for as long as the fixture lives. The component below is added before
    // the constructor's body registers the service.
    Kestra::Services::ServiceRegistration poolService;

    ParticleAutoDestructTest() {
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        effect.duration = 1.5f;
    }

    Engine::GameObject& sparks = world().CreateObject("Sparks");
    // Must stay below `sparks`, since members are initialised in the order of their declaration.
    // Both exist by the time the constructor's body sets the duration.
    ParticleAutoDestruct& effect = sparks.AddComponent<ParticleAutoDestruct>();
};

TEST_F(ParticleAutoDestructTest, TheEffectGoesBackToThePoolOnceItsDurationHasPassed) {
    Engine::Weak<Engine::GameObject> object = &sparks;
    double started = Engine::Time::TimeSinceStart();
    // 1.5 s are 90 frames, so 200 leave ample room and still end the test if the object never
    // goes.
    ASSERT_TRUE(host.StepUntil([&] { return !object; }, 200));
    double elapsed = Engine::Time::TimeSinceStart() - started;
    EXPECT_GE(elapsed, 1.5 - 1e-4);
    EXPECT_LT(elapsed, 1.5 + 1.5 / 60);
}

TEST_F(ParticleAutoDestructTest, DisablingResetsTheCount) {
    StepSeconds(1);
    sparks.SetActive(false);
    EXPECT_EQ(effect.counter, 0);
    sparks.SetActive(true);
    // Two active seconds in all, more than the 1.5 s duration: the object would be gone if the
    // count had survived the disabling.
    StepSeconds(1);
    EXPECT_TRUE(sparks.ActiveSelf());
    EXPECT_FALSE(sparks.IsPendingDestroy());
}

TEST_F(ParticleAutoDestructTest, FrozenTimeHoldsTheEffectUnlessItCountsUnscaledTime) {
    Engine::Time::SetTimeScale(0);
    // Frames go on while scaled time stands still, so 2 s of stepping must add nothing to the
    // count.
    StepSeconds(2);
    EXPECT_FALSE(sparks.IsPendingDestroy());
    effect.unscaledTime = true;
    Engine::Weak<Engine::GameObject> object = &sparks;
    StepSeconds(1.6);
    EXPECT_FALSE(object);
}

TEST_F(ParticleAutoDestructTest, TheDurationCanBeTakenFromTheParticleSystems) {
    sparks.AddComponent<Engine::ParticleSystem>().Settings().duration = 0.75f;
    auto& child = world().CreateObject("Smoke", &sparks.GetTransform()).AddComponent<Engine::ParticleSystem>();
    child.Settings().duration = 2.5f;
    effect.CalculateDuration();
    // The longest system counts, children included: 2.5 out of 0.75 and 2.5, not their sum.
    EXPECT_EQ(effect.duration, 2.5f);
}

}  // namespace
