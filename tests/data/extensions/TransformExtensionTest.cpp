/*
 * Checks the Transform helpers on small object trees: destroying children, finding or creating
 * them by path, reparenting, and turning toward a target in the plane. Make builds the trees and
 * ChildNames reads back what is left in order. Destruction by name is deferred, so those tests
 * step a frame before looking, while the despawner variant acts during the call.
 */
#include "data/extensions/TransformExtension.h"

#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Kestra;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vec3;
using ::testing::ElementsAre;

class TransformExtensionTest : public Testing::EngineFixture {
protected:
    GameObject& Make(const char* name, GameObject* parent = nullptr) {
        return world().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    static std::vector<std::string> ChildNames(const GameObject& object) {
        std::vector<std::string> names;
        for (auto& child : object.Children()) names.push_back(child->Name());
        return names;
    }
};

TEST_F(TransformExtensionTest, DestroyChildrenHandsEveryChildToTheDespawnerLastFirst) {
    GameObject& root = Make("root");
    Make("a", &root);
    Make("b", &root);
    std::vector<std::string> despawned;
    TransformExtension::DestroyChildren(root.GetTransform(), [&](GameObject& child) {
        // The name is read first, since the child is gone after the next line.
        despawned.push_back(child.Name());
        // Removes the child while DestroyChildren is still running, so its walk must cope with a
        // list that shrinks; going from last to first does.
        world().DestroyImmediate(child);
    });
    EXPECT_THAT(despawned, ElementsAre("b", "a"));
    EXPECT_TRUE(root.Children().empty());
}

TEST_F(TransformExtensionTest, DestroyChildrenByNameReachesEveryDescendantAtTheEndOfTheFrame) {
    GameObject& root = Make("Bubble");
    GameObject& panel = Make("Panel", &root);
    // Inactive and two levels down, so the search must go past direct children and must not skip
    // inactive objects.
    Make("Bubble", &panel).SetActive(false);
    Make("BubbleTail", &panel);
    Make("Other", &root);

    // With true the whole name must match, so BubbleTail stays. The root bears the name as well
    // but is not its own descendant, and it survives.
    TransformExtension::DestroyChildren(root.GetTransform(), "Bubble", true);
    EXPECT_EQ(ChildNames(panel).size(), 2u);  // deferred
    Step();
    EXPECT_THAT(ChildNames(panel), ElementsAre("BubbleTail"));
    EXPECT_THAT(ChildNames(root), ElementsAre("Panel", "Other"));

    // With false a part of the name is enough: "ubbl" occurs in BubbleTail.
    TransformExtension::DestroyChildren(root.GetTransform(), "ubbl", false);
    Step();
    EXPECT_TRUE(panel.Children().empty());
}

TEST_F(TransformExtensionTest, GetChildByNameFindsPathsAndCreatesOnRequest) {
    GameObject& root = Make("root");
    root.GetTransform().SetPosition({5, 5, 0});
    // The inner Make runs first, as its result is the parent: a goes under root, then b under a.
    GameObject& deep = Make("b", &Make("a", &root));
    EXPECT_EQ(TransformExtension::GetChildByName(root.GetTransform(), "a/b", false), &deep.GetTransform());
    EXPECT_EQ(TransformExtension::GetChildByName(root.GetTransform(), "c", false), nullptr);
    Transform* created = TransformExtension::GetChildByName(root.GetTransform(), "c", true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Owner().Name(), "c");
    EXPECT_EQ(created->Parent(), &root.GetTransform());
    // Zero relative to the parent, which was moved to (5, 5) so that a child left at the world
    // origin would fail here.
    EXPECT_EQ(created->LocalPosition(), Vec3{});
}

TEST_F(TransformExtensionTest, SetParentUIResetsLocalScaleAndPosition) {
    GameObject& parent = Make("parent");
    parent.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& child = Make("child");
    child.GetTransform().SetPosition({3, 4, 0});
    TransformExtension::SetParentUI(child.GetTransform(), &parent.GetTransform());
    EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
    // Scale and position are set relative to the parent, so its scale of 2 is not divided out to
    // keep the child's former size.
    EXPECT_EQ(child.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vec3{});
}

TEST_F(TransformExtensionTest, LookingAtATargetTurnsTheChosenAxisTowardIt) {
    GameObject& looker = Make("looker");
    looker.GetTransform().SetPosition({1, 1, 3});
    GameObject& target = Make("target");
    struct Case {
        Vec3 target;
        bool axisX;
        float degrees;
    };
    // Angles are absolute and ignore z. From (1, 1), the target (2, 2) lies at 45 degrees, which
    // is the turn for the x axis; the y axis already points to 90, so it needs 45 - 90 = -45. A
    // target straight behind gives -180, not 180, and one at the same spot gives 0.
    const Case cases[] = {
        {{2, 2, 0}, true, 45},  {{2, 0, 0}, true, -45},  {{0, 1, 9}, true, -180},
        {{0, 2, 0}, false, 45}, {{2, 2, 0}, false, -45}, {{1, 1, 0}, false, 0},
    };
    // The looker keeps its rotation between cases, so each call must replace the angle and not add
    // to it.
    for (const Case& c : cases) {
        target.GetTransform().SetPosition(c.target);
        if (c.axisX)
            TransformExtension::LookAtAxisX2D(looker.GetTransform(), target.GetTransform());
        else
            TransformExtension::LookAtAxisY2D(looker.GetTransform(), target.GetTransform());
        EXPECT_NEAR(looker.GetTransform().LocalRotation(), c.degrees, 1e-3) << c.target.x << "," << c.target.y;
    }
    // The vector is a direction, not a point: straight up is 90 degrees, while the point (0, 1)
    // seen from (1, 1) would be at 180.
    TransformExtension::LookAt2D(looker.GetTransform(), {0, 1, 0});
    EXPECT_NEAR(looker.GetTransform().Rotation(), 90, 1e-3);
}

}  // namespace
