/*
 * Tests the skeleton at run time: local bone poses are composed into world transforms, skins
 * decide which attachment each slot shows, and the result is measured as bounds or built into a
 * mesh. Changing a bone has no effect on world positions until the world transforms are updated.
 * The tests use either the hero fixture, a chain of three bones with a body, head and hat, or
 * small skeletons written inline where the geometry can be worked out by hand.
 */
#include "engine/skeleton/Skeleton.h"

#include "tests/engine/skeleton/SkeletonTestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Engine;
using Testing::LoadHero;
using Testing::OneSlot;
using Testing::Parse;

namespace {

constexpr float kTolerance = 1e-4f;

// A failure is reported at these lines rather than at the caller's, so the printed values are what
// tells the calls apart.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

TEST(SkeletonTest, SetupPoseChainComposesParentTransforms) {
    Skeleton skeleton(LoadHero());
    // root at (1, 0) scaled 2; mid one root unit along x, turned 90; tip one mid unit further.
    ExpectNear(skeleton.FindBone("root")->WorldPosition(), {1, 0});
    ExpectNear(skeleton.FindBone("mid")->WorldPosition(), {3, 0});
    // The root's scale of 2 carries down the chain: mid is at 1 + 1 * 2 = 3, and its unit towards
    // tip, turned 90 degrees, becomes (0, 2).
    ExpectNear(skeleton.FindBone("tip")->WorldPosition(), {3, 2});
    EXPECT_NEAR(skeleton.FindBone("tip")->WorldRotation(), 90, kTolerance);
}

TEST(SkeletonTest, PosingRootMovesTheWholeChainAfterUpdate) {
    Skeleton skeleton(LoadHero());
    skeleton.FindBone("root")->rotation = 90;
    ExpectNear(skeleton.FindBone("tip")->WorldPosition(), {3, 2});  // not yet recomputed
    skeleton.UpdateWorldTransform();
    // The offset (2, 0) from the root at (1, 0) turns into (0, 2); the tip's further (0, 2) turns
    // into (-2, 0), giving (-1, 2).
    ExpectNear(skeleton.FindBone("mid")->WorldPosition(), {1, 2});
    ExpectNear(skeleton.FindBone("tip")->WorldPosition(), {-1, 2});
    // A half turn may come out as 180 or -180, so only the size is compared.
    EXPECT_NEAR(std::abs(skeleton.FindBone("tip")->WorldRotation()), 180, kTolerance);
}

TEST(SkeletonTest, SkinSwitchReplacesSameNamedAttachmentsAndFallsBackToDefault) {
    Skeleton skeleton(LoadHero());
    skeleton.SetSkin("pirate");
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment->kind, AttachmentKind::Polygon);
    EXPECT_EQ(skeleton.FindSlot("head")->attachment->name, "face");  // only the default skin has it
    skeleton.SetSkin("default");
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment->kind, AttachmentKind::Rectangle);
}

TEST(SkeletonTest, UnknownSkinThrowsAndKeepsTheCurrentOne) {
    Skeleton skeleton(LoadHero());
    skeleton.SetSkin("pirate");
    // Caught by hand because the message matters too: it has to name both the missing skin and the
    // skeleton file.
    try {
        skeleton.SetSkin("ninja");
        FAIL() << "expected SkeletonError";
    } catch (const SkeletonError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("ninja"));
        EXPECT_THAT(error.what(), testing::HasSubstr("hero.json"));
    }
    EXPECT_EQ(skeleton.CurrentSkin().name, "pirate");
}

TEST(SkeletonTest, SlotsToSetupPoseRestoresAttachmentsAndColours) {
    Skeleton skeleton(LoadHero());
    // The reference is used again after the reset, which relies on slots being restored in place
    // and not rebuilt.
    Slot& head = *skeleton.FindSlot("head");
    head.attachment = nullptr;
    head.color = Color::White();
    skeleton.FindBone("mid")->rotation = 10;
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(head.attachment->name, "face");
    EXPECT_EQ(head.color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(skeleton.FindBone("mid")->rotation, 10);  // bones are left alone
    skeleton.SetBonesToSetupPose();
    EXPECT_EQ(skeleton.FindBone("mid")->rotation, 90);
}

TEST(SkeletonTest, BoundsEncloseAttachmentsInWorldSpace) {
    Skeleton skeleton(Parse(OneSlot(R"({"type": "rectangle", "width": 2, "height": 1, "x": 3})")));
    // Two wide and centred on x = 3, the rectangle spans 2 to 4, so the half width is 1.
    Bounds local = skeleton.ComputeBounds(Affine{});
    ExpectNear(local.center.XY(), {3, 0});
    ExpectNear(local.extents.XY(), {1, 0.5f});
    // The object's transform: moved to (10, 5, 2) and turned a quarter.
    Bounds world = skeleton.ComputeBounds(Affine::Trs({10, 5, 2}, 90, {1, 1, 1}));
    // The quarter turn sends (3, 0) to (0, 3), which added to (10, 5) gives (10, 8); width and
    // height change places.
    ExpectNear(world.center.XY(), {10, 8});
    ExpectNear(world.extents.XY(), {0.5f, 1});
    // The skeleton is flat, so its depth is that of the object.
    EXPECT_EQ(world.center.z, 2);
}

TEST(SkeletonTest, BoundsOfAnEmptySkeletonAreAPointAtTheOrigin) {
    Skeleton skeleton(Parse(OneSlot(R"({"type": "rectangle", "width": 2, "height": 1})")));
    skeleton.Slots()[0].attachment = nullptr;
    Bounds bounds = skeleton.ComputeBounds(Affine::Trs({4, 5, 0}, 0, {1, 1, 1}));
    // The origin meant here is the skeleton's own, which the transform places at (4, 5).
    ExpectNear(bounds.center.XY(), {4, 5});
    ExpectNear(bounds.extents.XY(), {0, 0});
}

struct ShapeCase {
    const char* attachment;
    AttachmentKind kind;
    size_t triangles;
};

// Labels a failing case with its attachment JSON; without it GoogleTest would have no readable
// form for the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.attachment; }

class MeshShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, TessellatesIntoTheExpectedTriangles) {
    Skeleton skeleton(Parse(OneSlot(GetParam().attachment)));
    SkeletonMesh mesh;
    skeleton.BuildMesh(Affine{}, mesh);
    EXPECT_EQ(skeleton.Slots()[0].attachment->kind, GetParam().kind);
    EXPECT_EQ(mesh.TriangleCount(), GetParam().triangles);
    // Indices count from the start of their batch. One slot makes one batch, so here they can be
    // held against the whole vertex list.
    for (uint16_t index : mesh.indices) EXPECT_LT(index, mesh.vertices.size());
}

// A rounded rectangle with 3 segments a corner has 4 * 3 arc pieces and 4 straight sides, so 16
// triangles, one for each edge; with radius 0 it falls back to the plain rectangle's 2. An ellipse
// gives one triangle per segment, and a polygon of n points gives n - 2, even where a point lies
// on a straight edge.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MeshShapeTest,
    testing::Values(
        ShapeCase{R"({"type": "rectangle", "width": 1, "height": 1})", AttachmentKind::Rectangle, 2},
        ShapeCase{R"({"type": "roundedRectangle", "width": 2, "height": 1, "radius": 0.25, "segments": 3})",
                  AttachmentKind::RoundedRectangle, 16},
        ShapeCase{R"({"type": "roundedRectangle", "width": 2, "height": 1, "radius": 0})",
                  AttachmentKind::RoundedRectangle, 2},
        ShapeCase{R"({"type": "ellipse", "width": 2, "height": 1, "segments": 12})", AttachmentKind::Ellipse, 12},
        // A concave arrow head and a square with a corner on its straight bottom edge.
        ShapeCase{R"({"type": "polygon", "vertices": [[0, 0], [2, 1], [0, 2], [1, 1]]})", AttachmentKind::Polygon, 2},
        ShapeCase{R"({"type": "polygon", "vertices": [[0, 0], [1, 0], [2, 0], [2, 2], [0, 2]]})",
                  AttachmentKind::Polygon, 3},
        ShapeCase{R"({"type": "region", "texture": "atlas", "rect": [50, 0, 50, 25], "width": 1, "height": 1})",
                  AttachmentKind::Region, 2}));

TEST(SkeletonMeshTest, ConcavePolygonTrianglesCoverExactlyItsArea) {
    Skeleton skeleton(Parse(OneSlot(R"({"type": "polygon", "vertices": [[0,0],[4,0],[4,4],[2,1],[0,4]]})")));
    SkeletonMesh mesh;
    skeleton.BuildMesh(Affine{}, mesh);
    float area = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
             c = mesh.vertices[mesh.indices[i + 2]].position;
        // Half the cross product, taken as positive so that winding does not matter. Overlapping
        // triangles or one laid across the notch would push the sum above the true area.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 16 - 6, kTolerance);  // the square less the notch (4 wide, 3 deep)
}

TEST(SkeletonMeshTest, RegionMapsItsPixelRectToTextureCoordinates) {
    Skeleton skeleton(
        Parse(OneSlot(R"({"type": "region", "texture": "atlas", "rect": [50, 0, 50, 25], "width": 1, "height": 1})")));
    SkeletonMesh mesh;
    skeleton.BuildMesh(Affine{}, mesh);
    ASSERT_EQ(mesh.batches.size(), 1u);
    EXPECT_EQ(mesh.batches[0].texture, "atlas.png");
    // The top-left corner shows the rect's top-left pixel.
    auto topLeft = std::find_if(mesh.vertices.begin(), mesh.vertices.end(),
                                [](const MeshVertex& v) { return v.position.x < 0 && v.position.y > 0; });
    ASSERT_NE(topLeft, mesh.vertices.end());
    // The rect starts at pixel (50, 0) of a 100x50 texture, so u = 50 / 100 = 0.5 and v = 0: v
    // runs down from the top of the image.
    ExpectNear(topLeft->uv, {0.5f, 0});
}

TEST(SkeletonMeshTest, VerticesAreInWorldSpaceInDrawOrderWithTintedColours) {
    Skeleton skeleton(LoadHero());
    SkeletonMesh mesh;
    skeleton.BuildMesh(Affine::Trs({0, 10, 0}, 0, {1, 1, 1}), mesh);
    // body (2), head (16), hat (2), all untextured: one batch.
    ASSERT_EQ(mesh.batches.size(), 1u);
    EXPECT_EQ(mesh.TriangleCount(), 20u);
    EXPECT_EQ(mesh.batches[0].vertexCount, mesh.vertices.size());
    ExpectNear(mesh.vertices[0].position, {0, 9});  // the body's corner: (-0.5, -0.5) scaled 2 at (1, 10)
    const MeshVertex& headCentre = mesh.vertices[4];
    // The head sits at the tip bone, (3, 2) in the skeleton, moved up by 10.
    ExpectNear(headCentre.position, {3, 12});
    // This is the head slot's setup colour, carried into the vertices.
    EXPECT_EQ(headCentre.color, (Color{1, 0, 0, 128 / 255.0f}));
}

TEST(SkeletonMeshTest, TextureChangesStartNewBatchesWithLocalIndices) {
    auto data = Parse(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "attachment": "x"}, {"name": "b", "bone": "root", "attachment": "x"},
                  {"name": "c", "bone": "root", "attachment": "x"}],
        "textures": {"t": {"file": "t.png", "width": 4, "height": 4}},
        "skins": {"default": {"a": {"x": {"type": "rectangle", "width": 1, "height": 1}},
                              "b": {"x": {"type": "region", "texture": "t", "rect": [0, 0, 4, 4], "width": 1, "height": 1}},
                              "c": {"x": {"type": "rectangle", "width": 1, "height": 1}}}}})");
    Skeleton skeleton(data);
    SkeletonMesh mesh;
    skeleton.BuildMesh(Affine{}, mesh);
    // The first and last slots are both untextured but stay apart: only neighbours share a batch,
    // since merging them would break the draw order.
    ASSERT_EQ(mesh.batches.size(), 3u);
    EXPECT_EQ(mesh.batches[1].texture, "t.png");
    EXPECT_EQ(mesh.batches[2].texture, "");
    // Two quads come before it, with 4 vertices and 6 indices each: 8 and 12.
    EXPECT_EQ(mesh.batches[2].firstVertex, 8u);
    EXPECT_EQ(mesh.batches[2].firstIndex, 12u);
    // Whoever draws the batch has to add firstVertex to reach the right vertex, here 0 + 8.
    EXPECT_EQ(mesh.indices[12], 0);  // relative to its batch
}

}  // namespace
