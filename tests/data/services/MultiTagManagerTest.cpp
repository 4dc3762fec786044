/*
 * Checks that tag questions asked by id reach the tagger with that id. The fixture creates the
 * manager first; object taggers added later are found through it without a registering call in the
 * tests, and drop out when they are disabled or destroyed.
 */
#include "data/services/MultiTagManager.h"

#include "data/services/ObjectTagger.h"
#include "tests/common/EngineFixture.h"

namespace {

using namespace Kestra::Taggers;

class MultiTagManagerTest : public Testing::EngineFixture {
protected:
    MultiTagManager& manager = world().CreateObject("tags").AddComponent<MultiTagManager>();
};

TEST_F(MultiTagManagerTest, AnObjectTaggerAnswersThroughTheManagerWhileEnabled) {
    auto& tagger = world().CreateObject("crate").AddComponent<ObjectTagger>(std::vector<std::string>{"wood", "box"});
    EXPECT_TRUE(manager.HasTag(tagger.Id(), "wood"));
    EXPECT_TRUE(manager.HasTags(tagger.Id(), {"wood", "box"}));
    tagger.AddTag("heavy");
    EXPECT_TRUE(manager.HasTag(tagger.Id(), "heavy"));
    tagger.SetEnabled(false);
    EXPECT_FALSE(manager.HasTag(tagger.Id(), "wood"));
    EXPECT_TRUE(tagger.HasTag("wood"));
}

TEST_F(MultiTagManagerTest, UnknownIdsAnswerFalse) {
    EXPECT_FALSE(manager.HasTag(12345, "wood"));
    // A known tagger answers true for an empty list, so this shows that the id is decided on
    // first.
    EXPECT_FALSE(manager.HasTags(12345, {}));
}

TEST_F(MultiTagManagerTest, CopiesAreOtherTaggersAndARepeatedIdIsRefused) {
    Engine::GameObject& crate = world().CreateObject("crate");
    auto& original = crate.AddComponent<ObjectTagger>(std::vector<std::string>{"wood"});
    auto& copy = *world().Instantiate(crate).GetComponent<ObjectTagger>();
    // A copy sharing the original's id would clash with it in the manager.
    EXPECT_NE(copy.Id(), original.Id());
    EXPECT_TRUE(manager.HasTag(copy.Id(), "wood"));

    Tagger impostor({"metal"}, original.Id());
    EXPECT_THROW(manager.AddMultiTag(impostor), std::invalid_argument);
    // Removal must look at the tagger itself and not just its id; otherwise the impostor would
    // take the original out.
    manager.RemoveMultiTag(impostor);
    EXPECT_TRUE(manager.HasTag(original.Id(), "wood"));
}

TEST_F(MultiTagManagerTest, ADestroyedTaggerLeavesTheRegistry) {
    auto& tagger = world().CreateObject("crate").AddComponent<ObjectTagger>(std::vector<std::string>{"wood"});
    // Copied by value because the tagger must not be touched once the object is destroyed.
    const int32_t id = tagger.Id();
    Engine::Destroy(tagger.Owner());
    Step();
    EXPECT_FALSE(manager.HasTag(id, "wood"));
}

}  // namespace
