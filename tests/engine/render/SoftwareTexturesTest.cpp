#include "engine/render/software/SoftwareTextures.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

TEST(SoftwareTexturesTest, CopiesArePremultipliedAndFollowTheTexturesChanges) {
    auto texture = Texture::Create(2, 1);
    texture->SetPixel(0, 0, {1, 0.5f, 0, 0.5f});
    SoftwareTextures textures;
    EXPECT_EQ(textures.Get(*texture).pixels[0], 0x80804000u);
    texture->SetPixel(1, 0, {0, 0, 1, 1});
    EXPECT_EQ(textures.Get(*texture).pixels[1], 0xFF0000FFu);
}

// Bilinear on premultiplied colour: towards a clear texel the colour fades out, it does not darken.
TEST(SoftwareTexturesTest, ScaledCopiesFadeTowardsClearTexelsWithoutADarkFringe) {
    auto texture = Texture::Create(2, 1);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    SoftwareTextures textures;
    const PixelImage& scaled = textures.GetScaled(*texture, {0, 0, 2, 1}, 8, 1);
    for (uint32_t p : scaled.pixels) EXPECT_EQ(p >> 16 & 0xFF, p >> 24) << std::hex << p;  // red as strong as alpha
    EXPECT_EQ(scaled.pixels.front(), 0xFFFF0000u);
    EXPECT_EQ(scaled.pixels.back(), 0u);
    EXPECT_FALSE(scaled.white);
}

// Glyphs are white with an alpha; tinting them takes a shorter path, so it matters that only
// such images are taken for white, and that white stays white when scaled.
TEST(SoftwareTexturesTest, WhiteImagesAreThoseWhiteButForTheirAlpha) {
    auto glyph = Texture::Create(3, 1);
    glyph->SetPixel(0, 0, {1, 1, 1, 1});
    glyph->SetPixel(1, 0, {1, 1, 1, 0.3f});
    SoftwareTextures textures;
    EXPECT_TRUE(textures.Get(*glyph).white);
    EXPECT_TRUE(textures.GetScaled(*glyph, {0, 0, 3, 1}, 7, 2).white);
    glyph->SetPixel(2, 0, {1, 0.9f, 1, 1});
    EXPECT_FALSE(textures.Get(*glyph).white);
}

TEST(SoftwareTexturesTest, ASizeNoLongerAskedForIsReleasedAfterAFrameAndUnusedOriginalsLater) {
    auto texture = Texture::Create(16, 16, Color::White());
    SoftwareTextures textures;
    for (int size = 20; size < 40; ++size) {  // a sprite growing frame after frame
        textures.GetScaled(*texture, {0, 0, 16, 16}, size, size);
        textures.EndFrame(3);
        EXPECT_LE(textures.Copies(), 3u);
    }
    for (int frame = 0; frame < 4; ++frame) textures.EndFrame(3);
    EXPECT_EQ(textures.Copies(), 0u);
}

}  // namespace
