#include "engine/render/software/SoftwareFrame.h"

#include "tests/engine/render/PixelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Engine;

constexpr int kSize = 40;

struct Mesh {
    std::vector<DrawVertex> vertices;
    std::vector<uint16_t> indices;

    uint16_t Add(Vec2 at, Color color = {1, 1, 1, 0.5f}, Vec2 uv = {}) {
        vertices.push_back(DrawVertex::From(at, color, uv));
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { indices.insert(indices.end(), {a, b, c}); }
};

// A texture one texel high and two wide.
std::shared_ptr<Texture> TwoTexels(Color left, Color right) {
    auto texture = Texture::Create(2, 1);
    texture->SetPixel(0, 0, left);
    texture->SetPixel(1, 0, right);
    return texture;
}

// An upright rectangle from `low` (top left) to `high`, its texture's u running from `uLeft` to
// `uRight` across it and v from 0 to 1 down it.
Mesh Rectangle(Vec2 low, Vec2 high, Color color, float uLeft = 0, float uRight = 1) {
    Mesh mesh;
    uint16_t a = mesh.Add(low, color, {uLeft, 0}), b = mesh.Add({high.x, low.y}, color, {uRight, 0}),
             c = mesh.Add(high, color, {uRight, 1}), d = mesh.Add({low.x, high.y}, color, {uLeft, 1});
    mesh.Triangle(a, b, c);
    mesh.Triangle(a, c, d);
    return mesh;
}

Mesh TurnedSquare() {
    Mesh mesh;
    float c = std::cos(0.5f) * 12, s = std::sin(0.5f) * 12;
    uint16_t a = mesh.Add({20 + c, 20 + s}), b = mesh.Add({20 - s, 20 + c}), d = mesh.Add({20 - c, 20 - s}),
             e = mesh.Add({20 + s, 20 - c});
    mesh.Triangle(a, b, d);
    mesh.Triangle(a, d, e);
    return mesh;
}

Mesh Fan() {
    Mesh mesh;
    uint16_t centre = mesh.Add({20.3f, 19.7f});
    for (int i = 0; i < 48; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 48;
        mesh.Add({20.3f + 15 * std::cos(angle), 19.7f + 15 * std::sin(angle)});
    }
    for (int i = 0; i < 48; ++i)
        mesh.Triangle(centre, static_cast<uint16_t>(1 + i), static_cast<uint16_t>(1 + (i + 1) % 48));
    return mesh;
}

// A grid of tiny triangles next to one large one along a shared slanted edge.
Mesh SmallBesideLarge() {
    Mesh mesh;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column) {
            Vec2 at{4.3f + 2.1f * static_cast<float>(column), 4.6f + 1.9f * static_cast<float>(row)};
            uint16_t a = mesh.Add(at), b = mesh.Add(at + Vec2{2.1f, 0}), c = mesh.Add(at + Vec2{2.1f, 1.9f}),
                     d = mesh.Add(at + Vec2{0, 1.9f});
            mesh.Triangle(a, b, c);
            mesh.Triangle(a, c, d);
        }
    uint16_t top = mesh.Add({16.9f, 4.6f}), bottom = mesh.Add({16.9f, 16.0f}), far = mesh.Add({36.5f, 30.2f});
    mesh.Triangle(top, far, bottom);
    return mesh;
}

std::shared_ptr<Texture> Draw(const Mesh& mesh, const DrawState& state = {}) {
    DrawList list;
    list.AddTriangles(state, mesh.vertices, mesh.indices);
    SoftwareFrame frame(kSize, kSize);
    frame.Draw(list);
    return frame.ReadPixels();
}

struct SharedEdgeCase {
    std::string name;
    Mesh (*make)();
};

class SharedEdgeTest : public ::testing::TestWithParam<SharedEdgeCase> {};

// Half-white over black shows 0.5 where one triangle covers a pixel; 0.75 would be two.
TEST_P(SharedEdgeTest, TrianglesThatShareEdgesCoverEachPixelOnce) {
    auto pixels = Draw(GetParam().make());
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float r = pixels->GetPixel(x, y).r;
            ASSERT_TRUE(r < 0.01f || std::fabs(r - 0.5f) < 0.01f) << "pixel " << x << "," << y << " is " << r;
            covered += r > 0.25f;
        }
    EXPECT_GT(covered, 100);
}

INSTANTIATE_TEST_SUITE_P(Meshes, SharedEdgeTest,
                         ::testing::Values(SharedEdgeCase{"TurnedSquare", TurnedSquare}, SharedEdgeCase{"Fan", Fan},
                                           SharedEdgeCase{"SmallBesideLarge", SmallBesideLarge}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// The fan drawn as it is and with each triangle starting from its second corner (no longer a fan)
// show the same pixels.
::testing::AssertionResult SameAsItsTriangles(const Mesh& fan) {
    Mesh turned = fan;
    for (size_t t = 0; t < turned.indices.size(); t += 3)
        std::rotate(turned.indices.begin() + t, turned.indices.begin() + t + 1, turned.indices.begin() + t + 3);
    auto expected = Draw(turned), actual = Draw(fan);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (auto same = Testing::NearColor(actual->GetPixel(x, y), expected->GetPixel(x, y), 0); !same)
                return same << " at pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// A fan of one colour is drawn as one polygon when every row meets its outline once, as triangles
// when not; either way it shows the same pixels as its triangles drawn in an order that is no fan.
TEST(SoftwareFrameTest, FansShowTheSamePixelsAsTheirTriangles) {
    Mesh chevron;  // concave, seen whole from its first corner
    for (Vec2 at : {Vec2{5, 5}, Vec2{35, 8}, Vec2{20, 18}, Vec2{33, 34}}) chevron.Add(at);
    chevron.Triangle(0, 1, 2);
    chevron.Triangle(0, 2, 3);
    Mesh openFan;  // a convex outline fanned from a corner, as shapes are
    for (int i = 0; i < 20; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 20;
        openFan.Add({19.6f + 14 * std::cos(angle), 20.2f + 11 * std::sin(angle)});
    }
    for (uint16_t i = 1; i + 1 < 20; ++i) openFan.Triangle(0, i, static_cast<uint16_t>(i + 1));
    Mesh outside;  // a closed fan whose centre lies outside its rim: its triangles overlap
    outside.Add({2, 20});
    for (Vec2 at : {Vec2{20, 10}, Vec2{30, 20}, Vec2{20, 30}, Vec2{10, 20}}) outside.Add(at);
    for (uint16_t i = 0; i < 4; ++i) outside.Triangle(0, static_cast<uint16_t>(1 + i), static_cast<uint16_t>(1 + (i + 1) % 4));
    Mesh flower;  // closed round its centre, every other corner pulled in: convex only in runs
    flower.Add({20.2f, 19.9f});
    for (int i = 0; i < 24; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 24, radius = i % 2 ? 15.0f : 12.5f;
        flower.Add({20.2f + radius * std::cos(angle), 19.9f + radius * std::sin(angle)});
    }
    for (uint16_t i = 0; i < 24; ++i) flower.Triangle(0, static_cast<uint16_t>(1 + i), static_cast<uint16_t>(1 + (i + 1) % 24));
    for (const Mesh& fan : {Fan(), openFan, chevron, outside, flower})
        EXPECT_TRUE(SameAsItsTriangles(fan)) << "a fan of " << fan.indices.size() / 3;
}

// The same over many random fans round a centre, small and large, closed and open: near ellipses
// and wild stars, some with corners snapped to whole or half pixels so that edges run flat and
// corners repeat.
TEST(SoftwareFrameTest, RandomFansShowTheSamePixelsAsTheirTriangles) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int round = 0; round < 300; ++round) {
        Mesh fan;
        const Vec2 centre{5 + 30 * unit(random), 5 + 30 * unit(random)};
        const int corners = 3 + static_cast<int>(unit(random) * 40);
        const float size = round % 3 == 0 ? 3 : 25, snap = round % 4 == 1 ? 2.0f : round % 4 == 2 ? 1.0f : 0.0f;
        const bool closed = round % 2 == 0;
        fan.Add(centre);
        for (int i = 0; i < corners; ++i) {
            float angle = (closed ? 2 : 1.5f) * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
            float radius = size * (round % 5 < 3 ? 0.95f + 0.1f * unit(random) : 0.3f + unit(random));
            Vec2 at = centre + Vec2{std::cos(angle), std::sin(angle)} * radius;
            if (snap > 0) at = {std::round(at.x * snap) / snap, std::round(at.y * snap) / snap};
            fan.Add(at);
        }
        const int triangles = closed ? corners : corners - 1;
        for (int i = 0; i < triangles; ++i)
            fan.Triangle(0, static_cast<uint16_t>(1 + i), static_cast<uint16_t>(1 + (i + 1) % corners));
        ASSERT_TRUE(SameAsItsTriangles(fan)) << "random fan " << round;
    }
}

// A pixel is covered when its centre is inside; centres on a left or top edge count, on a right
// or bottom edge they do not. An upright rectangle (drawn as a fill) and the same rectangle as a fan
// of triangles from its centre agree.
TEST(SoftwareFrameTest, PixelCentresDecideCoverage) {
    struct Case {
        float left, top, right, bottom;
        int firstX, endX, firstY, endY;
    };
    const Case cases[] = {
        {2.5f, 3.5f, 7.5f, 9.5f, 2, 7, 3, 9},  // centres exactly on the edges
        {2.6f, 3.4f, 7.4f, 9.6f, 3, 7, 3, 10},
        {10.0f, 10.0f, 10.4f, 20.0f, 10, 10, 10, 10},  // no centre inside: nothing
    };
    const Color red{1, 0, 0, 1};
    for (const Case& c : cases)
        for (bool fan : {false, true}) {
            Mesh mesh;
            uint16_t a = mesh.Add({c.left, c.top}, red), b = mesh.Add({c.right, c.top}, red),
                     d = mesh.Add({c.right, c.bottom}, red), e = mesh.Add({c.left, c.bottom}, red);
            if (fan) {
                uint16_t centre = mesh.Add({(c.left + c.right) / 2, (c.top + c.bottom) / 2}, red);
                for (auto [from, to] : {std::pair{a, b}, {b, d}, {d, e}, {e, a}}) mesh.Triangle(centre, from, to);
            } else {
                mesh.Triangle(a, b, d);
                mesh.Triangle(a, d, e);
            }
            auto pixels = Draw(mesh);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    bool inside = x >= c.firstX && x < c.endX && y >= c.firstY && y < c.endY;
                    ASSERT_EQ(pixels->GetPixel(x, y).r > 0.5f, inside)
                        << "pixel " << x << "," << y << " of the box from " << c.left << "," << c.top
                        << (fan ? " as a fan" : " as a rectangle");
                }
        }
}

TEST(SoftwareFrameTest, WildCoordinatesAreSkippedOrDrawnWithoutHarm) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Mesh wild;
    for (Vec2 at : {Vec2{nan, 3}, Vec2{4, 5}, Vec2{6, 9}, Vec2{inf, 0}, Vec2{1, -inf}, Vec2{3, 3}, Vec2{1e30f, 1e30f},
                    Vec2{-1e30f, 1e30f}, Vec2{0, -1e30f}})
        wild.Add(at, {1, 0, 0, 1});
    for (uint16_t i = 0; i < 9; i += 3) wild.Triangle(i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2));
    auto pixels = Draw(wild);
    // The last triangle reaches far beyond the frame on every side and covers all of it.
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(0, 0), {1, 0, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(kSize - 1, kSize - 1), {1, 0, 0, 1}));
}

TEST(SoftwareFrameTest, TurnedTexturesSampleTheNearestTexelAndVertexColoursBlend) {
    auto checker = Texture::Create(2, 2);
    checker->SetPixel(0, 0, {1, 0, 0, 1});
    checker->SetPixel(1, 0, {0, 1, 0, 1});
    checker->SetPixel(0, 1, {0, 0, 1, 1});
    checker->SetPixel(1, 1, {1, 1, 1, 1});
    Mesh mesh;
    // A square turned a little, its texture the right way up.
    uint16_t a = mesh.Add({5, 6}, Color::White(), {0, 0}), b = mesh.Add({34, 5}, Color::White(), {1, 0}),
             c = mesh.Add({35, 34}, Color::White(), {1, 1}), d = mesh.Add({6, 35}, Color::White(), {0, 1});
    mesh.Triangle(a, b, c);
    mesh.Triangle(a, c, d);
    DrawState textured;
    textured.texture = checker.get();
    auto pixels = Draw(mesh, textured);
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(12, 12), {1, 0, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(28, 12), {0, 1, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(12, 28), {0, 0, 1, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(28, 28), {1, 1, 1, 1}));

    Mesh shaded;
    shaded.Triangle(shaded.Add({0, 0}, {1, 0, 0, 1}), shaded.Add({40, 0}, {0, 1, 0, 1}), shaded.Add({0, 40}, {0, 0, 1, 1}));
    Color middle = Draw(shaded)->GetPixel(13, 13);
    EXPECT_TRUE(Testing::NearColor(middle, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1}, 0.03f));
}

// Upright quads are blits: one texel to one pixel, mirrored by their texture coordinates, tinted
// by their colour (a white image such as a glyph takes its own path to the same result).
TEST(SoftwareFrameTest, UprightQuadsBlitTheirTextureMirroredAndTinted) {
    auto strip = TwoTexels({1, 1, 1, 1}, {1, 1, 1, 0.5f});
    DrawState textured;
    textured.texture = strip.get();
    // 2 x 1 pixels at (10, 10), mirrored, red at half strength
    auto pixels = Draw(Rectangle({10, 10}, {12, 11}, {1, 0, 0, 0.5f}, 1, 0), textured);
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(10, 10), {0.25f, 0, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(11, 10), {0.5f, 0, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(12, 10), Color::Black()));
}

// A sprite zoomed far past the screen is not copied at its size: it is drawn from its texture.
TEST(SoftwareFrameTest, AnUprightQuadFarLargerThanTheFrameStillShowsItsTexture) {
    auto halves = TwoTexels({1, 0, 0, 1}, {0, 0, 1, 1});
    DrawState textured;
    textured.texture = halves.get();
    // 100,000 pixels a side, its middle at x = 20
    auto pixels = Draw(Rectangle({-49980, -50000}, {50020, 50000}, Color::White()), textured);
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(10, 20), {1, 0, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(30, 20), {0, 0, 1, 1}));
}

// Rows are cleared lazily; whatever a frame leaves undrawn shows its own clear colour, never the
// last frame's pixels.
TEST(SoftwareFrameTest, ANewFrameShowsNothingOfTheLastOne) {
    SoftwareFrame frame(kSize, kSize);
    DrawList first;
    Mesh everything = Rectangle({-5, -5}, {50, 50}, {1, 0, 0, 1});
    first.AddTriangles({}, everything.vertices, everything.indices);
    frame.Draw(first);

    DrawList second;
    second.clearColor = {0, 0, 1, 1};
    Mesh band = Rectangle({0, 10}, {kSize, 20}, {0, 1, 0, 1}), half = Rectangle({0, 25}, {20, 30}, {1, 1, 1, 0.5f});
    second.AddTriangles({}, band.vertices, band.indices);
    second.AddTriangles({}, half.vertices, half.indices);
    frame.Draw(second);
    auto pixels = frame.ReadPixels();
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(30, 5), {0, 0, 1, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(30, 15), {0, 1, 0, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(10, 27), {0.5f, 0.5f, 1, 1}));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(30, 27), {0, 0, 1, 1}));
}

// A frame of everything the rasterizer draws differently: translucent triangles with corners on
// whole and half pixels (ties on every edge) and large enough that a few rows of one are a small
// triangle, shaded and turned textured ones, fans, upright blits, a clip and a sprite mask.
DrawList Everything(const Texture& texture, std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0, 1);
    auto at = [&](float spread) {
        return Vec2{std::round((kSize / 2 + spread * (unit(random) - 0.5f)) * 2) / 2,
                    std::round((kSize / 2 + spread * (unit(random) - 0.5f)) * 2) / 2};
    };
    auto colour = [&] { return Color{unit(random), unit(random), unit(random), 0.2f + 0.8f * unit(random)}; };
    DrawList list;
    list.clearColor = {0.1f, 0.2f, 0.3f, 1};
    Mesh mask = TurnedSquare();
    list.AddMask(nullptr, 0.5f, mask.vertices, mask.indices);
    DrawState textured, clipped, masked;
    textured.texture = &texture;
    clipped.clip = PixelRect{3, 7, 30, 21};
    masked.mask = MaskInteraction::VisibleOutsideMask;
    for (int t = 0; t < 40; ++t) {
        Mesh mesh;
        Color c = colour();
        bool shaded = t % 4 == 1;
        mesh.Triangle(mesh.Add(at(60), c, {unit(random), unit(random)}),
                      mesh.Add(at(60), shaded ? colour() : c, {unit(random), unit(random)}),
                      mesh.Add(at(60), shaded ? colour() : c, {unit(random), unit(random)}));
        const DrawState* states[] = {&textured, &clipped, &masked};
        list.AddTriangles(t % 3 == 0 ? DrawState{} : *states[t % 3], mesh.vertices, mesh.indices);
    }
    Mesh fan = Fan(), rectangle = Rectangle({4, 9}, {31, 26}, {1, 1, 1, 0.7f}, 1, 0);
    list.AddTriangles(clipped, fan.vertices, fan.indices);
    list.AddTriangles(textured, rectangle.vertices, rectangle.indices);
    return list;
}

// Bands of any height, drawn on any number of threads, give the same bytes as the frame drawn
// whole on one thread.
TEST(SoftwareFrameTest, BandsAndThreadsGiveTheSameBytesAsOneWholeFrame) {
    auto texture = Texture::Create(3, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) texture->SetPixel(x, y, {x / 2.0f, y / 4.0f, 0.5f, (1 + x + y) / 7.0f});
    std::mt19937 random(5);
    SoftwareFrame whole(kSize, kSize, {.threads = 1, .bandRows = kSize});
    const RasterSettings banded[] = {{2, 1}, {2, 3}, {2, 7}, {4, 2}, {3, 64}};
    std::vector<std::unique_ptr<SoftwareFrame>> frames;
    for (const RasterSettings& settings : banded) frames.push_back(std::make_unique<SoftwareFrame>(kSize, kSize, settings));
    for (int round = 0; round < 20; ++round) {
        DrawList list = Everything(*texture, random);
        whole.Draw(list);
        for (size_t i = 0; i < frames.size(); ++i) {
            frames[i]->Draw(list);
            ASSERT_TRUE(std::equal(whole.Pixels(), whole.Pixels() + kSize * kSize, frames[i]->Pixels()))
                << "round " << round << ", " << banded[i].threads << " threads, bands of " << banded[i].bandRows;
        }
    }
}

// A translucent layer of one colour over the frame leaves every pixel it covers as that colour
// blended over what was there, whatever lies below: opaque shapes and the clear colour (which it
// may fold into), or a translucent shape, a blit or a masked shape (which it may not), in a whole
// frame and in bands; and a layer that misses a pixel leaves that pixel alone.
TEST(SoftwareFrameTest, ALayerOverTheFrameBlendsOverEveryPixelBelowIt) {
    struct Layer {
        Vec2 corners[4];  // in order round a convex outline, no edge through a pixel centre
        Color color;
    };
    const Color red{1, 0, 0, 1}, dusk{0.1f, 0.2f, 0.6f, 0.6f};
    auto upright = [&](Vec2 low, Vec2 high, Color color = {0.1f, 0.2f, 0.6f, 0.6f}) {
        return Layer{{low, {high.x, low.y}, high, {low.x, high.y}}, color};
    };
    const float k = kSize;
    struct Case {
        const char* name;
        std::vector<Layer> layers;
        Color lastShape;  // drawn below the layers, over the opaque ones
        bool blit = false, masked = false;
    };
    const Case cases[] = {
        {"over opaque shapes and the clear colour", {upright({0, 0}, {k, k})}, red},
        {"larger than the frame", {upright({-5, -3}, {k + 2, k + 7})}, red},
        {"two layers", {upright({0, 0}, {k, k}), upright({0, 0}, {k, k}, {1, 0.9f, 0.1f, 0.3f})}, red},
        {"short of the first column", {upright({1, 0}, {k, k})}, red},
        {"short of the last column", {upright({0, 0}, {k - 1, k})}, red},
        {"short of the first row", {upright({-1, 1}, {k + 1, k + 1})}, red},
        {"short of the last row", {upright({-1, -1}, {k + 1, k - 1})}, red},
        {"a diamond reaching past every edge", {{{{20, -10.3f}, {50.3f, 20}, {20, 50.3f}, {-10.3f, 20}}, dusk}}, red},
        {"a kite from corner to corner",
         {{{{-1.25f, -1.25f}, {30.25f, 10.0625f}, {41.25f, 41.25f}, {10.0625f, 30.25f}}, dusk}},
         red},
        {"over a translucent shape", {upright({0, 0}, {k, k})}, {0, 1, 0, 0.5f}},
        {"over a blit", {upright({0, 0}, {k, k})}, red, true},
        {"over a masked shape", {upright({0, 0}, {k, k})}, red, false, true},
    };
    auto texture = TwoTexels({1, 1, 0, 1}, {0, 1, 1, 0.5f});
    const RasterSettings settings[] = {{1, kSize}, {3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList below;
        below.clearColor = {0.3f, 0.1f, 0.2f, 1};
        std::vector<Mesh> shapes = {Rectangle({0, 0}, {k, 12}, {0.2f, 0.5f, 0.3f, 1}), Fan(),
                                    Rectangle({5, 30}, {18, 38}, c.lastShape)};
        shapes[2].Triangle(shapes[2].Add({20, 30}, c.lastShape), shapes[2].Add({30, 36}, c.lastShape),
                           shapes[2].Add({22, 39}, c.lastShape));
        for (DrawVertex& v : shapes[1].vertices) v.r = 200, v.g = 120, v.b = 40, v.a = 255;  // opaque
        Mesh mask = TurnedSquare();
        if (c.masked) below.AddMask(nullptr, 0.5f, mask.vertices, mask.indices);
        for (size_t i = 0; i < shapes.size(); ++i) {
            DrawState state;
            if (i == 2 && c.masked) state.mask = MaskInteraction::VisibleOutsideMask;
            below.AddTriangles(state, shapes[i].vertices, shapes[i].indices);
        }
        if (c.blit) {
            Mesh quad = Rectangle({31, 20}, {33, 21}, {1, 1, 1, 1});
            DrawState textured;
            textured.texture = texture.get();
            below.AddTriangles(textured, quad.vertices, quad.indices);
        }
        DrawList above = below;
        for (const Layer& layer : c.layers) {
            Mesh mesh;
            for (Vec2 corner : layer.corners) mesh.Add(corner, layer.color);
            mesh.Triangle(0, 1, 2), mesh.Triangle(0, 2, 3);
            above.AddTriangles({}, mesh.vertices, mesh.indices);
        }
        for (const RasterSettings& setting : settings) {
            SoftwareFrame without(kSize, kSize, setting), with(kSize, kSize, setting);
            without.Draw(below);
            with.Draw(above);
            std::vector<uint32_t> expected(without.Pixels(), without.Pixels() + kSize * kSize);
            for (const Layer& layer : c.layers) {
                const DrawVertex v = DrawVertex::From({}, layer.color, {});
                auto over = [&](uint32_t pixel, int shift, uint8_t channel) {
                    long under = pixel >> shift & 0xFF, source = std::lround(channel * v.a / 255.0);
                    return static_cast<uint32_t>(source + std::lround(under * (255 - v.a) / 255.0)) << shift;
                };
                auto inside = [&](Vec2 p) {
                    int sides = 0;
                    for (int i = 0; i < 4; ++i) {
                        Vec2 a = layer.corners[i], b = layer.corners[(i + 1) % 4];
                        sides += (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) > 0 ? 1 : -1;
                    }
                    return sides == 4 || sides == -4;
                };
                for (int y = 0; y < kSize; ++y)
                    for (int x = 0; x < kSize; ++x) {
                        if (!inside({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})) continue;
                        uint32_t& p = expected[static_cast<size_t>(y * kSize + x)];
                        p = 0xFF000000u | over(p, 16, v.r) | over(p, 8, v.g) | over(p, 0, v.b);
                    }
            }
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), with.Pixels())) << setting.threads << " threads";
        }
    }
}

TEST(SoftwareFrameTest, ACommandDrawsOnlyInsideItsClip) {
    Mesh mesh;
    Color red{1, 0, 0, 1};
    mesh.Triangle(mesh.Add({-10, -10}, red), mesh.Add({100, -10}, red), mesh.Add({-10, 100}, red));
    DrawState state;
    state.clip = PixelRect{5, 6, 10, 12};
    auto pixels = Draw(mesh, state);
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(5, 6), red));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(14, 17), red));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(4, 6), Color::Black()));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(15, 17), Color::Black()));
    EXPECT_TRUE(Testing::NearColor(pixels->GetPixel(14, 18), Color::Black()));
}

}  // namespace
