/*
 * Checks how scene transitions and the null loading screen start, finish and leave, by stepping
 * time and looking at the object in between. Apart from CountingTransition, which is added
 * straight to an object to test the done flag alone, the objects are copied from templates through
 * the pool service. A Weak handle then tells whether the object still exists after it was given
 * back.
 */
#include "engine/core/World.h"
#include "framework/scenes/BaseLoadingScene.h"
#include "framework/scenes/BaseSceneTransition.h"
#include "tests/framework/scenes/SceneTestTypes.h"

#include <stdexcept>

namespace Testing {
namespace {

using Engine::GameObject;
using Engine::Weak;
using Kestra::SceneManagement::BaseSceneTransition;
using Kestra::SceneManagement::FadeMode;
using Kestra::SceneManagement::FadeTransition;

class CountingTransition : public Engine::ComponentOf<CountingTransition, BaseSceneTransition> {
public:
    using BaseSceneTransition::SetIsDone;
    int ended = 0;

protected:
    // Replaces the base's ending, so that a test sees just the number of times it was called.
    void EndTransition() override { ++ended; }
};

class SceneTransitionTest : public SceneFlowFixture {
protected:
    // A copy of a template with `make` run on it, through the pool as the context makes them.
    template <class T, class Make>
    T& Spawn(Make make) {
        // The template stays outside any scene, and make has to fill it before the spawn because
        // the copy takes its components from it.
        auto source = GameObject::CreateDetached("Template");
        make(*source);
        templates.push_back(std::move(source));
        return *Kestra::SceneManagement::PoolService().Spawn<T>(*templates.back());
    }
    FadeTransition& SpawnFade(FadeMode mode, float duration, bool withImage = true) {
        return Spawn<FadeTransition>([&](GameObject& source) {
            // Red with alpha 0.3: the fade should keep the color and replace the alpha, and 0.3 is
            // neither of its end values 0 and 1.
            if (withImage) source.AddComponent<Engine::Image>().SetColor(Engine::Color{1, 0, 0, 0.3f});
            auto& fade = source.AddComponent<FadeTransition>();
            fade.SetFadeMode(mode);
            fade.SetDuration(duration);
        });
    }
    static Engine::Image& ImageOf(FadeTransition& fade) { return *fade.Owner().GetComponent<Engine::Image>(); }

    // Owns the templates for the whole test, as Spawn passes the pool only a reference to one.
    std::vector<std::unique_ptr<GameObject>> templates;
};

TEST_F(SceneTransitionTest, FadeIsDoneAfterItsDurationAndBackToThePoolHalfASecondLater) {
    FadeTransition& fade = SpawnFade(FadeMode::FadeIn, 0.5f);
    // A plain reference cannot be asked whether its object still exists; this handle turns false
    // once it is gone.
    Weak<GameObject> object = &fade.Owner();
    fade.StartTransition();
    EXPECT_EQ(object->GetScene(), &world().PersistentScene());
    EXPECT_FLOAT_EQ(ImageOf(fade).Alpha(), 0);
    StepSeconds(0.25);
    EXPECT_FALSE(fade.IsDone());
    EXPECT_GT(fade.Progress(), 0.2f);
    EXPECT_LT(fade.Progress(), 1.0f);
    StepSeconds(0.25);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_EQ(fade.Progress(), 1);
    EXPECT_EQ(ImageOf(fade).GetColor(), (Engine::Color{1, 0, 0, 1}));
    // Brings the time since the start to 0.95 s, and the next step brings it to 1.05 s. These lie
    // on either side of 1 s, the 0.5 s fade plus the 0.5 s wait.
    StepSeconds(0.45);
    EXPECT_TRUE(object);
    StepSeconds(0.1);
    EXPECT_FALSE(object);
}

TEST_F(SceneTransitionTest, FadeOutStartsOpaqueAndEndsClear) {
    FadeTransition& fade = SpawnFade(FadeMode::FadeOut, 0.2f);
    fade.StartTransition();
    EXPECT_FLOAT_EQ(ImageOf(fade).Alpha(), 1);
    StepSeconds(0.2);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_FLOAT_EQ(ImageOf(fade).Alpha(), 0);
}

TEST_F(SceneTransitionTest, FadeWithAnUnknownModeOrWithoutImageCannotStart) {
    // Setting the mode accepts the value 7; the error comes only from StartTransition.
    FadeTransition& unknown = SpawnFade(static_cast<FadeMode>(7), 0.2f);
    EXPECT_THROW(unknown.StartTransition(), std::out_of_range);
    FadeTransition& imageless = SpawnFade(FadeMode::FadeIn, 0.2f, false);
    EXPECT_THROW(imageless.StartTransition(), std::logic_error);
}

TEST_F(SceneTransitionTest, NullTransitionIsDoneTheMomentItStartsAndLeaves) {
    auto& transition = Spawn<Kestra::SceneManagement::NullSceneTransition>(
        [](GameObject& source) { source.AddComponent<Kestra::SceneManagement::NullSceneTransition>(); });
    Weak<GameObject> object = &transition.Owner();
    transition.StartTransition();
    EXPECT_TRUE(transition.IsDone());
    Step();
    EXPECT_FALSE(object);
}

// Only a change from false to true ends the transition. The second true adds nothing, and false
// adds nothing but rearms the flag, so the last true brings the count to 2.
TEST_F(SceneTransitionTest, DoneSetTwiceEndsTheTransitionOnce) {
    auto& transition = world().CreateObject("Transition").AddComponent<CountingTransition>();
    transition.SetIsDone(true);
    transition.SetIsDone(true);
    EXPECT_EQ(transition.ended, 1);
    transition.SetIsDone(false);
    EXPECT_EQ(transition.ended, 1);
    transition.SetIsDone(true);
    EXPECT_EQ(transition.ended, 2);
}

TEST_F(SceneTransitionTest, LoadingScreenSurvivesTheLoadAndTheNullOneLeavesAtItsEnd) {
    auto& screen = Spawn<Kestra::SceneManagement::NullLoadingScene>(
        [](GameObject& source) { source.AddComponent<Kestra::SceneManagement::NullLoadingScene>(); });
    Weak<GameObject> object = &screen.Owner();
    EXPECT_EQ(object->GetScene(), &world().PersistentScene());
    // The screen outlives the replaced scene because it sits in the persistent scene from its
    // spawn on, even though StartLoading was not called.
    world().ReplaceActiveScene("Next");
    ASSERT_TRUE(object);
    screen.EndLoading();
    Step();
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace Testing
