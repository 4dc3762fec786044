/*
 * Works on a live copy of the "Forest" template and checks how the stage view looks up points,
 * shows and hides map objects, and rebuilds its lists from the hierarchy. Tests call the view by
 * object name and then inspect the objects in the copy directly. Timed hiding depends on stepped
 * frames, so those tests advance the clock around the moment it is due.
 */
#include "framework/services/IPoolService.h"
#include "runtime/actors/SceneStageView.h"
#include "tests/runtime/actors/StageFixture.h"

namespace {

using namespace Quill::Actors;

class SceneStageViewTest : public Testing::StageFixture {
protected:
    Engine::GameObject& forest = world().Instantiate(GetTemplate("Forest"));
    SceneStageView& stageView = *forest.GetComponent<SceneStageView>();

    // Meant for names that exist in the template and have not been destroyed, as the result of
    // Find is dereferenced directly.
    Engine::GameObject& MapObject(const char* name) {
        return forest.GetTransform().Find(std::string("Scenery/MapObjects/") + name)->Owner();
    }
};

// The stage is moved by 10 along x, so "Left" at -3 is reported at 7 and "Right" at 4 is reported
// at 14.
TEST_F(SceneStageViewTest, PointsGiveTheirWorldPositionAndUnknownOnesTheOrigin) {
    forest.GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(stageView.GetPosition("Left"), (Engine::Vec2{7, 1}));
    EXPECT_EQ(stageView.GetPosition("Right"), (Engine::Vec2{14, 2}));
    EXPECT_EQ(stageView.GetPosition("Nowhere"), (Engine::Vec2{}));
}

// The references in the view's fields must be remapped when the template is copied. Comparing
// addresses proves that the point is the copy's own child and not the template's.
TEST_F(SceneStageViewTest, ACopyOfTheTemplatePointsIntoItsOwnTree) {
    ASSERT_EQ(stageView.Points().size(), 2u);
    EXPECT_EQ(&stageView.Points()[0]->GetTransform(), forest.GetTransform().Find("Scenery/Points/Left"));
}

// A duration of -1 flips the active state for good; the three seconds in between show that no
// later change is scheduled.
TEST_F(SceneStageViewTest, WithoutDurationAMapObjectToggles) {
    Engine::GameObject& door = MapObject("Door");
    stageView.SetActiveObject("Door", -1);
    EXPECT_FALSE(door.ActiveSelf());
    StepSeconds(3);
    EXPECT_FALSE(door.ActiveSelf());
    stageView.SetActiveObject("Door", -1);
    EXPECT_TRUE(door.ActiveSelf());
}

// Checked at 1.9 s and 2.1 s, just either side of the 2 s duration.
TEST_F(SceneStageViewTest, WithADurationAShownObjectHidesAgainLater) {
    Engine::GameObject& lamp = MapObject("Lamp");
    stageView.SetActiveObject("Lamp", 2);
    EXPECT_TRUE(lamp.ActiveSelf());
    StepSeconds(1.9);
    EXPECT_TRUE(lamp.ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(lamp.ActiveSelf());
}

// The delayed step must hide, not toggle: a second toggle after 2 s would bring the door back.
TEST_F(SceneStageViewTest, WithADurationAnActiveObjectHidesAtOnceAndStaysHidden) {
    Engine::GameObject& door = MapObject("Door");
    stageView.SetActiveObject("Door", 2);
    EXPECT_FALSE(door.ActiveSelf());
    StepSeconds(2.5);
    EXPECT_FALSE(door.ActiveSelf());
}

// The lamp is destroyed before its hiding falls due at 1 s, so the delayed step has to notice that
// its object no longer exists.
TEST_F(SceneStageViewTest, TheLaterHidingSparesAnObjectThatIsGone) {
    Engine::Weak<Engine::GameObject> lamp = &MapObject("Lamp");
    stageView.SetActiveObject("Lamp", 1);
    world().DestroyImmediate(*lamp);
    StepSeconds(1.5);
    EXPECT_FALSE(lamp);
}

TEST_F(SceneStageViewTest, AnUnknownMapObjectChangesNothing) {
    stageView.SetActiveObject("Window", -1);
    EXPECT_TRUE(MapObject("Door").ActiveSelf());
    EXPECT_FALSE(MapObject("Lamp").ActiveSelf());
}

TEST_F(SceneStageViewTest, GetAllPointsRebuildsTheListsFromTheHierarchy) {
    stageView.GetAllPoints(false);
    // A root "Points" child is made; the scenery's points and map objects are found.
    ASSERT_NE(forest.GetTransform().Find("Points"), nullptr);
    EXPECT_EQ(stageView.Points().size(), 2u);
    EXPECT_EQ(stageView.MapObjects().size(), 2u);
    EXPECT_EQ(stageView.GetPosition("Right"), (Engine::Vec2{4, 2}));
    // A null argument must leave the two points already found in place.
    stageView.GetPoints(nullptr);
    EXPECT_EQ(stageView.Points().size(), 2u);
}

TEST_F(SceneStageViewTest, DisposeDestroysTheStage) {
    Engine::Weak<Engine::GameObject> stageObject = &forest;
    stageView.Dispose();
    // The stage object is checked only after a frame, which gives the destruction time to take
    // effect.
    Step();
    EXPECT_FALSE(stageObject);
}

}  // namespace
