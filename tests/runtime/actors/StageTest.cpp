#include "runtime/actors/DumbActor.h"
#include "runtime/actors/Stage.h"
#include "tests/runtime/actors/StageFixture.h"

namespace {

using namespace Quill::Actors;
using Engine::LogLevel;

class StageTest : public Testing::StageFixture {};

TEST_F(StageTest, AnUnknownIdIsLoggedByGetActorButNotByHasActor) {
    EXPECT_FALSE(stage->HasActor(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(stage->GetActor(""), nullptr);
    EXPECT_TRUE(log.Contains("Actor id not found: ", LogLevel::Error));
    EXPECT_EQ(stage->GetActor("Ghost"), nullptr);
    EXPECT_TRUE(log.Contains("Actor id not found: Ghost", LogLevel::Error));
}

TEST_F(StageTest, TheFirstActorKeepsItsId) {
    SceneActor& first = AddActor("Hero");
    SceneActor& second = AddActor("Hero");
    EXPECT_EQ(stage->GetActor("Hero"), &first);
    // The second copy stays in the scene, unregistered.
    EXPECT_TRUE(second.Owner().ActiveInHierarchy());
}

// The entry stays under "Hero", the id it was registered with, because SetId does not move it.
// Removal looks up the actor's present id, so while it is "Knight" nothing matches; only after the
// id is set back does the entry go.
TEST_F(StageTest, RemoveActorUsesTheActorsCurrentId) {
    SceneActor& hero = AddActor("Hero");
    hero.SetId("Knight");
    stage->RemoveActor(hero);
    EXPECT_TRUE(stage->HasActor("Hero"));
    stage->RemoveActor(hero);  // nothing left under "Knight": no change
    hero.SetId("Hero");
    stage->RemoveActor(hero);
    EXPECT_FALSE(stage->HasActor("Hero"));
    EXPECT_EQ(hero.Owner().Name(), "Hero");  // removed, not disposed
}

TEST_F(StageTest, DisposeDestroysEveryActorAndForgetsThem) {
    Engine::Weak<Engine::GameObject> objects[] = {&AddActor("A").Owner(), &AddActor("B").Owner(),
                                                  &AddActor("C").Owner()};
    stage->Dispose();
    for (const char* id : {"A", "B", "C"}) EXPECT_FALSE(stage->HasActor(id));
    // The ids are gone straight after Dispose, but the objects are checked only after a frame,
    // which gives their destruction time to take effect.
    Step();
    for (auto& object : objects) EXPECT_FALSE(object);
}

// The destroyed object frees its id too, so a new actor can register as "Hero" without RemoveActor
// being called first.
TEST_F(StageTest, AnActorWhoseObjectIsGoneCountsAsAbsent) {
    SceneActor& first = AddActor("Hero");
    world().DestroyImmediate(first.Owner());
    EXPECT_FALSE(stage->HasActor("Hero"));
    EXPECT_EQ(stage->GetActor("Hero"), nullptr);
    SceneActor& second = AddActor("Hero");
    EXPECT_EQ(stage->GetActor("Hero"), &second);
}

TEST_F(StageTest, SetIdRenamesTheActorsObject) {
    SceneActor& hero = AddActor("Hero");
    hero.SetId("Knight");
    EXPECT_EQ(hero.Id(), "Knight");
    EXPECT_EQ(hero.Owner().Name(), "Knight");
    EXPECT_EQ(&hero.Transform(), &hero.Owner().GetTransform());
}

TEST_F(StageTest, AnActorsGraphicAndAnimatorAreTheComponentsOnItsObject) {
    SceneActor& hero = AddActor("Hero");
    EXPECT_EQ(hero.Graphic(), hero.Owner().GetComponent<Skeletal::SkeletalGraphic>());
    EXPECT_EQ(hero.Animator(), hero.Owner().GetComponent<Skeletal::SkeletalAnimator>());
    SceneActor& prop = world().CreateObject("Crate").AddComponent<SceneActor>();
    EXPECT_EQ(prop.Graphic(), nullptr);
    EXPECT_EQ(prop.Animator(), nullptr);
}

TEST_F(StageTest, TheDumbActorHasNullPartsOnItsOwnObject) {
    DumbActor& dumb = DumbActor::Instance();
    EXPECT_EQ(&DumbActor::Instance(), &dumb);
    EXPECT_EQ(dumb.Owner().Name(), "DumbActor");
    EXPECT_EQ(dumb.Id(), "");
    EXPECT_EQ(dumb.TemplateId(), "");
    EXPECT_EQ(dumb.Graphic(), &NullGraphic::Instance());
    EXPECT_EQ(NullAnimator::Instance().GetAnimationDuration("any"), 0);
    Engine::Bounds bounds = NullGraphic::Instance().RenderBounds();
    EXPECT_EQ(bounds.center, Engine::Vec3{});
    EXPECT_EQ(bounds.extents, Engine::Vec3{});
    // One instance is shared by all callers, so SetId and Dispose must leave it as it was; the id
    // is still empty afterwards.
    dumb.SetId("Hero");
    dumb.Dispose();
    EXPECT_EQ(dumb.Id(), "");
}

}  // namespace
