#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Engine::Color;
using Engine::Texture;

TEST(TextureTest, WriteClipsToTheTextureAndBumpsTheVersion) {
    Texture texture(4, 4);
    const uint8_t red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    uint64_t before = texture.Version();
    texture.Write(2, 3, 2, 2, red, 8);  // the lower row falls outside
    EXPECT_GT(texture.Version(), before);
    EXPECT_EQ(texture.GetPixel(2, 3), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.GetPixel(3, 3), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.GetPixel(1, 3), Color::Clear());
    EXPECT_EQ(texture.GetPixel(2, 2), Color::Clear());
}

TEST(TextureTest, RejectsAnEmptySize) { EXPECT_THROW(Texture(0, 3), std::invalid_argument); }

TEST(TextureTest, IdsAreUnique) { EXPECT_NE(Texture(1, 1).Id(), Texture(1, 1).Id()); }

}  // namespace
