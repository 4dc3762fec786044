/*
 * Checks that a Persistent object outlives a replaced scene, still active, by belonging to the
 * persistent scene.
 */
#include "data/extensions/Persistent.h"

#include "tests/common/EngineFixture.h"

namespace {

using Engine::GameObject;

class PersistentTest : public Testing::EngineFixture {};

TEST_F(PersistentTest, ItsObjectSurvivesTheNextScene) {
    GameObject& kept = world().CreateObject("kept");
    kept.AddComponent<Kestra::Persistent>();
    // Weak, so it can be tested after its object is destroyed.
    Engine::Weak<GameObject> gone = &world().CreateObject("gone");
    world().ReplaceActiveScene("Next");
    EXPECT_FALSE(gone);
    EXPECT_EQ(kept.GetScene(), &world().PersistentScene());
    EXPECT_TRUE(kept.ActiveInHierarchy());
}

}  // namespace
