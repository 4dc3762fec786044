/*
 * Checks when FrameChange reports a frame as new. Each Update is compared with the frame given
 * just before it, so the calls form one sequence: inserting or reordering one changes what the
 * following lines test.
 */
#include "engine/render/FrameChange.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Engine::DrawList;
using Engine::DrawVertex;

// Two triangles that share the diagonal from corner 0 to corner 2. Every call builds a new list,
// so two equal frames can only be recognised by their content.
DrawList Quad(float x, const Engine::Texture* texture = nullptr) {
    DrawList list;
    std::array<DrawVertex, 4> vertices{DrawVertex{x, 0}, DrawVertex{x + 10, 0}, DrawVertex{x + 10, 10},
                                       DrawVertex{x, 10}};
    std::array<uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
    Engine::DrawState state;
    state.texture = texture;
    list.AddTriangles(state, vertices, indices);
    return list;
}

TEST(FrameChangeTest, OnlyAFrameThatWouldShowSomethingNewCounts) {
    Engine::FrameChange change;
    auto texture = Engine::Texture::Create(2, 2);
    EXPECT_TRUE(change.Update(Quad(0, texture.get()), 100, 100));  // the first
    EXPECT_FALSE(change.Update(Quad(0, texture.get()), 100, 100));
    EXPECT_TRUE(change.Update(Quad(1, texture.get()), 100, 100));  // moved
    EXPECT_FALSE(change.Update(Quad(1, texture.get()), 100, 100));
    // The draw list still holds the same texture pointer, so comparing pointers alone would miss
    // this change.
    texture->SetPixel(0, 0, Engine::Color::White());
    EXPECT_TRUE(change.Update(Quad(1, texture.get()), 100, 100));  // the same texture, redrawn
    auto other = Engine::Texture::Create(2, 2);
    EXPECT_TRUE(change.Update(Quad(1, other.get()), 100, 100));
    EXPECT_TRUE(change.Update(Quad(1, other.get()), 100, 50));  // resized

    DrawList cleared = Quad(1, other.get());
    cleared.clearColor = Engine::Color::White();
    EXPECT_TRUE(change.Update(cleared, 100, 50));
    DrawList masked = cleared;
    masked.AddMask(nullptr, 0.5f, cleared.Vertices(), std::array<uint16_t, 3>{0, 1, 2});
    EXPECT_TRUE(change.Update(masked, 100, 50));
    EXPECT_FALSE(change.Update(masked, 100, 50));
    // Resetting forgets the last frame, so the same list that was just reported as unchanged
    // counts again.
    change.Reset();
    EXPECT_TRUE(change.Update(masked, 100, 50));
}

}  // namespace
