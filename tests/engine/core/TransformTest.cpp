/*
 * Checks how local and world values of transforms follow from each other through a parent, and how
 * reparenting and sibling order behave.
 */
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/common/EngineFixture.h"

namespace {

using Engine::Vec3;

// Compares with a tolerance because rotating by 90 degrees goes through rounded floating-point
// values.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public Testing::EngineFixture {};

TEST_F(TransformTest, WorldPositionComposesParentTranslationRotationAndScale) {
    auto& parent = world().CreateObject("parent").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    auto& child = world().CreateObject("child", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});

    // The local point (1, 0) is scaled to (2, 0), turned to (0, 2) and moved by the parent's (10,
    // 0).
    ExpectNear(child.Position(), {10, 2, 0});
    EXPECT_NEAR(child.Rotation(), 90, 1e-4f);
    ExpectNear(child.LossyScale(), {2, 2, 1});

    child.SetPosition({10, 4, 0});
    // The same steps backwards: (10, 4) less (10, 0) is (0, 4), turned back to (4, 0) and halved.
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -1, 0})), {3, -1, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesOrLocalValuesAsAsked) {
    auto& a = world().CreateObject("a").GetTransform();
    a.SetLocalPosition({5, 5, 0});
    a.SetLocalScale({2, 2, 1});
    auto& b = world().CreateObject("b").GetTransform();
    b.SetLocalPosition({7, 5, 0});

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {7, 5, 0});
    // Local x is (7 - 5) / 2 = 1, and the scale halves to cancel the parent's 2.
    ExpectNear(b.LocalPosition(), {1, 0, 0});
    ExpectNear(b.LocalScale(), {0.5f, 0.5f, 1});

    // Keeps the local values this time, so (1, 0, 0) becomes the world position.
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {1, 0, 0});
    EXPECT_EQ(world().ActiveScene().RootObjects().size(), 2u);
}

TEST_F(TransformTest, SiblingOrderAndCycleRefusal) {
    auto& root = world().CreateObject("root").GetTransform();
    auto& first = world().CreateObject("first", &root).GetTransform();
    auto& second = world().CreateObject("second", &root).GetTransform();
    second.SetAsFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &second);
    EXPECT_EQ(first.SiblingIndex(), 1u);

    // Would make root a child of its own child. The move is refused with a logged error, and root
    // stays without a parent.
    root.SetParent(&first);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("own descendant", Engine::LogLevel::Error));
}

}  // namespace
