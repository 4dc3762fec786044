/*
 * Runs AutoSortingLayer in a stepped world and checks the depth it writes: z becomes the object's
 * own y less offsetZ, or the y of what it follows. The fixture makes the SortingLayerUpdater
 * before any sorter; moving sorters register with it, and stepping refreshes them. A static sorter
 * is refreshed on enabling and stays out of the updater.
 */
#include "data/extensions/AutoSortingLayer.h"

#include "tests/common/EngineFixture.h"

namespace {

using namespace Kestra::Utils;
using Engine::GameObject;

class AutoSortingLayerTest : public Testing::EngineFixture {
protected:
    AutoSortingLayerTest() { world().CreateObject("updater").AddComponent<SortingLayerUpdater>(); }

    AutoSortingLayer& Sorter(const char* name, float y, GameObject* parent = nullptr) {
        GameObject& object = world().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetPosition({0, y, 0});
        return object.AddComponent<AutoSortingLayer>();
    }
    static float Z(const AutoSortingLayer& sorter) { return sorter.GetTransform().Position().z; }
};

TEST_F(AutoSortingLayerTest, AMovingSorterFollowsItsHeightEveryFrame) {
    AutoSortingLayer& sorter = Sorter("actor", 2);
    sorter.offsetZ = 0.5f;
    Step();
    // 2 - 0.5 = 1.5; the move to y -3 below gives -3.5 and must leave x alone.
    EXPECT_FLOAT_EQ(Z(sorter), 1.5f);
    sorter.GetTransform().SetPosition({4, -3, 1.5f});
    Step();
    EXPECT_FLOAT_EQ(Z(sorter), -3.5f);
    EXPECT_FLOAT_EQ(sorter.GetTransform().Position().x, 4);
}

TEST_F(AutoSortingLayerTest, AStaticSorterRefreshesOnceWhenEnabled) {
    GameObject& object = world().CreateObject("tree");
    // Inactive during setup, so that _static is already true when activation enables the sorter.
    object.SetActive(false);
    object.GetTransform().SetPosition({0, 3, 0});
    auto& sorter = object.AddComponent<AutoSortingLayer>();
    sorter._static = true;
    object.SetActive(true);
    EXPECT_FLOAT_EQ(Z(sorter), 3);
    EXPECT_EQ(SortingLayerUpdater::Instance()->Count(), 0u);
    object.GetTransform().SetPosition({0, 8, 3});
    Step();
    // This is the z set by hand above; a refresh would have made it 8.
    EXPECT_FLOAT_EQ(Z(sorter), 3);
}

TEST_F(AutoSortingLayerTest, FollowingTakesTheHeightOfTheParentOrTheTarget) {
    GameObject& body = world().CreateObject("body");
    body.GetTransform().SetPosition({0, 5, 0});
    AutoSortingLayer& hat = Sorter("hat", 7, &body);
    hat.Follow();
    AutoSortingLayer& shadow = Sorter("shadow", -1);
    shadow.followTrans = &body;
    Step();
    // The hat's own y is 7, so 5 can come only from its parent.
    EXPECT_FLOAT_EQ(Z(hat), 5);
    EXPECT_FLOAT_EQ(Z(shadow), 5);
}

TEST_F(AutoSortingLayerTest, SortersRegisterOnceAndLeaveWhenDisabledOrDestroyed) {
    SortingLayerUpdater& updater = *SortingLayerUpdater::Instance();
    AutoSortingLayer& a = Sorter("a", 1);
    AutoSortingLayer& b = Sorter("b", 2);
    // The sorter is already registered, so this second Add must not raise the count.
    updater.Add(a);
    EXPECT_EQ(updater.Count(), 2u);
    a.SetEnabled(false);
    EXPECT_EQ(updater.Count(), 1u);
    Engine::Destroy(b.Owner());
    Step(2);
    EXPECT_EQ(updater.Count(), 0u);
}

}  // namespace
