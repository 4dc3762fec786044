/*
 * Checks that instantiating an object carries a renderer component's sorting layer, sorting order
 * and mask interaction over to a separate component on the new object.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "tests/common/EngineFixture.h"

namespace {

using Engine::ComponentOf;
using Engine::MaskInteraction;
using Engine::MeshSink;
using Engine::Renderer;

class Triangle : public ComponentOf<Triangle, Renderer> {
public:
    int draws = 0;
    void Draw(MeshSink&) override { ++draws; }
};

class RendererTest : public Testing::EngineFixture {};

TEST_F(RendererTest, ACopyKeepsTheSortingAndMaskSettings) {
    auto& source = world().CreateObject("source");
    auto& triangle = source.AddComponent<Triangle>();
    triangle.SetSortingLayerName("Actors");
    triangle.SetSortingOrder(7);
    triangle.SetMaskInteraction(MaskInteraction::VisibleOutsideMask);

    auto& copy = world().Instantiate(source);
    auto* copied = copy.GetComponent<Triangle>();
    // A null result ends the test here, because the lines below dereference the pointer. The
    // inequality then shows that the values come from a second component.
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &triangle);
    EXPECT_EQ(copied->SortingLayerName(), "Actors");
    EXPECT_EQ(copied->SortingOrder(), 7);
    EXPECT_EQ(copied->GetMaskInteraction(), MaskInteraction::VisibleOutsideMask);
}

}  // namespace
