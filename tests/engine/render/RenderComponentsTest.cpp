// Sprite renderers, masks and cameras as content writes them.
#include "engine/app/EngineComponents.h"
#include "engine/assets/ObjectReader.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Engine;

// Builds objects from JSON text as the content reader does, so the tests cover field names,
// parsing and error texts as well as the resulting components.
class RenderComponentsTest : public EngineFixture {
protected:
    // The reader finds components by their type name, so the engine's types are registered before
    // any test reads.
    RenderComponentsTest() { RegisterEngineComponents(); }

    // One object with the given component list.
    ReadResult<ObjectTree> Read(const std::string& components) {
        // The text goes inside the array's brackets, so a test may pass several components
        // separated by commas. The file name is only a label for error messages.
        return ReadTemplate(R"({"name": "Thing", "components": [)" + components + "]}", "thing.json");
    }
};

TEST_F(RenderComponentsTest, SpriteRendererShapeFieldsComeInAnyOrder) {
    // The points come before the shape kind that uses them, so the reader must not drop them while
    // the kind is still unset.
    ReadResult<ObjectTree> tree = Read(R"({"type": "SpriteRenderer", "fields": {
        "points": [[0, 0], [1, 0], [0, 1]], "shape": "Polygon", "color": "#ff000080",
        "sortingOrder": -7, "sortingLayerName": "Front", "maskInteraction": "VisibleOutsideMask"}},
        {"type": "SpriteMask", "fields": {"size": [2, 3], "shape": "RoundedRectangle", "cornerRadius": 0.4}},
        {"type": "Camera2D", "fields": {"orthographicSize": 7.5, "backgroundColor": "#000000"}})");
    ASSERT_TRUE(tree.Ok()) << tree.error;
    auto& sprite = *tree.value->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite.GetShape().kind, ShapeKind::Polygon);
    EXPECT_EQ(sprite.GetShape().points.size(), 3u);
    EXPECT_EQ(sprite.GetColor().r, 1.0f);
    // The last two digits of the colour are the alpha: 80 in hexadecimal is 128, so 128 / 255,
    // about 0.502.
    EXPECT_NEAR(sprite.GetColor().a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(sprite.SortingOrder(), -7);
    EXPECT_EQ(sprite.SortingLayerName(), "Front");
    EXPECT_EQ(sprite.GetMaskInteraction(), MaskInteraction::VisibleOutsideMask);
    // Refers into the component, which belongs to the tree, so the tree has to stay alive while it
    // is used.
    const Shape& mask = tree.value->GetComponent<SpriteMask>()->GetShape();
    EXPECT_EQ(mask.kind, ShapeKind::RoundedRectangle);
    EXPECT_EQ(mask.size, (Vec2{2, 3}));
    EXPECT_EQ(mask.cornerRadius, 0.4f);
    EXPECT_EQ(tree.value->GetComponent<Camera2D>()->OrthographicSize(), 7.5f);
}

TEST_F(RenderComponentsTest, UnknownShapeNamesTheChoices) {
    ReadResult<ObjectTree> tree = Read(R"({"type": "SpriteRenderer", "fields": {"shape": "Hexagon"}})");
    // The message leads from file to object to component; the object's name, Thing, comes from the
    // wrapper in Read.
    EXPECT_THAT(tree.error, ::testing::HasSubstr("thing.json: object 'Thing', component 'SpriteRenderer'"));
    EXPECT_THAT(tree.error,
                ::testing::HasSubstr(
                    "unknown value 'Hexagon' (expected one of: Rectangle, RoundedRectangle, Ellipse, Polygon)"));
}

}  // namespace
}  // namespace Testing
