/*
 * Drives the timeline factory, the stage, the view and the camera from Lua, the way a level script
 * does. C++ code runs a chunk, steps the engine's frames, then reads results back through a second
 * chunk or straight from the scene. Values that must survive from one chunk to the next are
 * therefore Lua globals, while `local` names end with their chunk. Errors take two routes: wrong
 * arguments raise a Lua error at the call, whereas an action that fails while executing leaves the
 * script running and is found in the log.
 */
#include "engine/lua/Environment.h"
#include "engine/lua/Error.h"
#include "data/extensions/EventKey.h"
#include "runtime/lua/TimelineBindings.h"
#include "runtime/timeline/TimelineFactory.h"
#include "tests/runtime/actors/StageFixture.h"

namespace {

using Engine::LogLevel;
using Engine::Vec3;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;

// A level's Lua environment with the five host globals.
class TimelineBindingsTest : public Testing::StageFixture {
protected:
    TimelineBindingsTest() {
        Quill::Lua::RegisterTimelineBindings(env);
        Quill::Lua::SetLevelGlobals(env, {stage, view, loader});
        Step();  // the camera rig starts
    }

    std::vector<Engine::Lua::Value> Run(const std::string& code) { return env.Run(code, "Stage"); }
    // Returns the message of the Lua error the code raises. The text "no error" stands for a clean
    // run, so a search for an expected message fails instead of passing by accident. Other
    // exception types pass through to the test.
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const Engine::Lua::Error& error) {
            return error.Message();
        }
        return "no error";
    }
    // The actor must be registered: GetActor returns null for an unknown id and the result is used
    // unchecked.
    Vec3 PositionOf(const std::string& id) { return stage->GetActor(id)->Transform().Position(); }

    // Spawns the forest and the hero at once, as a level's first timeline does.
    void SpawnScene() {
        // Both spawns finish inside Run, so callers may use the hero and the stage view on the
        // next line without stepping a frame.
        Run(R"(
            local tf = timelineFactory
            tf:Sequence():Add(tf:SpawnStage("Forest", assetLoader, view))
                         :Add(tf:SpawnActor(stage, "Hero", "Hero", assetLoader)):Execute()
        )");
    }

    Engine::Lua::Environment env;
};

TEST_F(TimelineBindingsTest, AScriptBuildsAndRunsATimeline) {
    // The move is built after `intro:Execute()` because `view.StageView` is read when the
    // arguments are evaluated, and it is nil until the stage has been spawned.
    Run(R"(
        local tf = timelineFactory
        local intro = tf:Sequence()
        intro:Add(tf:SpawnStage("Forest", assetLoader, view))
             :Add(tf:SpawnActor(stage, "Hero", "Hero", assetLoader))
             :Add(tf:PlayAnimation(stage, "Hero", "walk", true))
        intro:WhenComplete(function() spawned = true end)
        intro:Execute()
        tf:MoveTo(stage, view.StageView, "Hero", "Right", 1):WhenComplete(function() arrived = true end):Execute()
    )");
    EXPECT_TRUE(Run("return spawned")[0].As<bool>());
    EXPECT_TRUE(Run("return stage:HasActor('Hero') and stage:GetActor('Hero').Id == 'Hero'")[0].As<bool>());
    // The move lasts one second; the extra 0.05 makes sure the last frame lies past its end.
    StepSeconds(1.05);
    EXPECT_TRUE(Run("return arrived")[0].As<bool>());
    EXPECT_EQ(PositionOf("Hero"), (Vec3{4, 2, 0}));
}

TEST_F(TimelineBindingsTest, ChainedAddsReturnTheSameComposite) {
    // The last comparison sets two separate composites against each other and expects them to
    // differ, so the first two equalities cannot pass merely because all composites compare equal.
    EXPECT_TRUE(Run(R"(
        local tf = timelineFactory
        local seq, any = tf:Sequence(), tf:WaitAny()
        return seq:Add(tf:WaitSeconds(1)):Add(tf:WaitSeconds(2)) == seq
           and any:Add(tf:WaitSeconds(1)) == any
           and tf:Parallel():Add(seq) ~= tf:Parallel()
    )")[0]
                    .As<bool>());
}

TEST_F(TimelineBindingsTest, AMissingPointOrActorGetsTheStagesOutcomesNotACrash) {
    SpawnScene();
    // None of the three calls raises an error in the script. The unknown point "Nowhere" sends the
    // hero to the origin, and the unknown actor is logged and comes back to Lua as nil.
    Run(R"(
        timelineFactory:MoveToNoWaitingTime(stage, view.StageView, "Hero", "Nowhere", 0.5):Execute()
        timelineFactory:MoveTo(stage, view.StageView, "Ghost", "Left", 0.5):Execute()
        timelineFactory:ChangeSkin(stage, "Ghost", "wide"):Execute()
        ghost = stage:GetActor("Ghost")
    )");
    StepSeconds(0.6);
    EXPECT_EQ(PositionOf("Hero"), (Vec3{0, 0, 0}));
    EXPECT_TRUE(Run("return ghost == nil")[0].As<bool>());
    EXPECT_TRUE(log.Contains("Actor id not found: Ghost", LogLevel::Error));
}

// The failed spawn does not stop the chunk: Run returns normally, the view stays empty, and the
// log holds the only trace.
TEST_F(TimelineBindingsTest, ATemplateThatWasNotLoadedFailsTheSpawnAndIsLogged) {
    Run("timelineFactory:SpawnStage('Desert', assetLoader, view):Execute()");
    Step();
    EXPECT_TRUE(Run("return view.StageView == nil")[0].As<bool>());
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
}

// The cases are a string for a number, the wrong object type, a fraction where SetMaskMode takes a
// whole number, a number for an action, and missing arguments. Where only the method's name is
// expected, the rest of the wording is left open.
TEST_F(TimelineBindingsTest, WrongArgumentsGetTheBindingsArgumentError) {
    const std::pair<const char*, const char*> cases[] = {
        {"timelineFactory:WaitSeconds('soon')", "bad argument #1 to 'WaitSeconds' (number expected, got string)"},
        {"timelineFactory:MoveTo(view, nil, 'Hero', 'Left', 1)", "bad argument #1 to 'MoveTo'"},
        {"timelineFactory:SetMaskMode(stage, 'Hero', 0.5)", "SetMaskMode"},
        {"timelineFactory:Sequence():Add(42)", "bad argument #1 to 'Add'"},
        {"timelineFactory:FollowSingleActor(camera, stage, 'Hero')", "FollowSingleActor"},
    };
    for (auto [call, message] : cases)
        EXPECT_NE(ErrorOf(call).find(message), std::string::npos) << call << ": " << ErrorOf(call);
}

TEST_F(TimelineBindingsTest, ClickToPlayWaitsForStartPlaying) {
    Run(R"(
        clicks = 0
        local click = timelineFactory:ClickToPlay()
        click:WhenComplete(function() clicks = clicks + 1 end):Execute()
    )");
    // Frames alone must not complete the action; the count stays 0 until StartPlaying is
    // broadcast.
    Step(2);
    EXPECT_EQ(Run("return clicks")[0].As<int>(), 0);
    Messenger::Broadcast(EventKey::StartPlaying);
    Step();
    EXPECT_EQ(Run("return clicks")[0].As<int>(), 1);
}

// The first run ends once its 0.5 seconds have passed. Executed again, the composite finds a
// finished child and does not wait another half second, yet the callback comes only with the next
// frame: `runs` is still 1 after Execute and 2 after one Step.
TEST_F(TimelineBindingsTest, AWaitAnyThatCompletedCompletesAgainAtOnce) {
    Run(R"(
        any = timelineFactory:WaitAny():Add(timelineFactory:WaitSeconds(0.5))
        runs = 0
        any:WhenComplete(function() runs = runs + 1 end)
        any:Execute()
    )");
    StepSeconds(0.6);
    Run("any:Execute()");
    EXPECT_EQ(Run("return runs")[0].As<int>(), 1);
    Step();
    EXPECT_EQ(Run("return runs")[0].As<int>(), 2);
}

TEST_F(TimelineBindingsTest, MaskModesFromAScript) {
    SpawnScene();
    auto& renderer = *dynamic_cast<Quill::Actors::SceneActor&>(*stage->GetActor("Hero"))
                          .Owner()
                          .GetComponent<Engine::SkeletonRenderer>();
    // Only 0 and 1 select a mask; numbers below and above that range both mean None.
    const std::pair<int, Engine::MaskInteraction> cases[] = {{0, Engine::MaskInteraction::VisibleInsideMask},
                                                             {1, Engine::MaskInteraction::VisibleOutsideMask},
                                                             {-1, Engine::MaskInteraction::None},
                                                             {7, Engine::MaskInteraction::None}};
    for (auto [mode, interaction] : cases) {
        Run("timelineFactory:SetMaskMode(stage, 'Hero', " + std::to_string(mode) + "):Execute()");
        EXPECT_EQ(renderer.GetMaskInteraction(), interaction) << mode;
    }
}

TEST_F(TimelineBindingsTest, TheCameraFromAScript) {
    SpawnScene();
    Run(R"(
        camera:SetHorizontalLimit(Vector2.New(-5, 5))
        timelineFactory:SetCameraPosition(camera, view.StageView, "Left"):Execute()
        timelineFactory:FollowSingleActor(camera, stage, "Hero", 0, 0, 0):Execute()
    )");
    // The hero stands at x = 8, beyond the limit of 5, so the camera stops at 5. Its z stays at
    // -10, since following moves only x and y.
    stage->GetActor("Hero")->Transform().SetPosition({8, 0, 0});
    Step(10);
    EXPECT_NEAR(cameraObject.GetTransform().Position().x, 5, 0.01f);
    EXPECT_EQ(Run("return camera.Transform.position.z")[0].As<float>(), -10);
    EXPECT_EQ(Run("return camera.UnitSize")[0].As<float>(), 10);
}

TEST_F(TimelineBindingsTest, ViewIsEmptyUntilTheStageIsSpawned) {
    EXPECT_TRUE(Run("return view.StageView == nil")[0].As<bool>());
    // A move built with no stage view yet completes at once.
    EXPECT_TRUE(Run(R"(
        done = false
        timelineFactory:MoveTo(stage, view.StageView, "Hero", "Left", 1):WhenComplete(function() done = true end):Execute()
        return done
    )")[0]
                    .As<bool>());
    SpawnScene();
    // Passing -1 leaves the named map object inactive; it is looked up by its path below the stage
    // to confirm that.
    Run("view.StageView:SetActiveObject('Door', -1)");
    EXPECT_FALSE(view->StageView->Owner().GetTransform().Find("Scenery/MapObjects/Door")->Owner().ActiveSelf());
    auto position = Run("local p = view.StageView:GetPosition('Right') return p.x, p.y");
    EXPECT_EQ(position[0].As<float>(), 4);
    EXPECT_EQ(position[1].As<float>(), 2);
}

// `hero` is a global, so Lua still holds the actor after its object is destroyed. Reading it must
// end in a catchable error that says "destroyed", not in an access to freed memory.
TEST_F(TimelineBindingsTest, AnActorHeldByAScriptAfterTheStageIsDisposedIsAnError) {
    SpawnScene();
    Run("hero = stage:GetActor('Hero') stage:Dispose()");
    Step();
    EXPECT_FALSE(Run("return stage:HasActor('Hero')")[0].As<bool>());
    EXPECT_NE(ErrorOf("return hero.Id").find("destroyed"), std::string::npos);
}

// `cancelled` starts as true and only the completion callback can clear it. Stepping 1.5 seconds
// goes past the one-second wait, so a wait that ignored the token would show up as false.
TEST_F(TimelineBindingsTest, AScriptCancelsItsTimeline) {
    Run(R"(
        source = CancellationSource.New()
        cancelled = true
        local wait = timelineFactory:WaitSeconds(1)
        wait:WhenComplete(function() cancelled = false end)
        wait:Execute(source.Token)
    )");
    Step();
    Run("source:Cancel()");
    StepSeconds(1.5);
    EXPECT_TRUE(Run("return cancelled")[0].As<bool>());
}

}  // namespace
