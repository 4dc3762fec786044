/*
 * Exercises a texture's pixel writes, its size check, its ids and its deferred decoding. Deferred
 * textures wait in a queue shared by the whole process, so the decoding test empties it first and
 * then depends on the exact order of its calls.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <vector>

namespace {

using Engine::Color;
using Engine::Texture;

TEST(TextureTest, WriteClipsToTheTextureAndBumpsTheVersion) {
    Texture texture(4, 4);
    const uint8_t red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    uint64_t before = texture.Version();
    // The stride of 8 bytes is two RGBA pixels. Rows 3 and 4 are asked for, but the texture ends
    // at row 3.
    texture.Write(2, 3, 2, 2, red, 8);  // the lower row falls outside
    EXPECT_GT(texture.Version(), before);
    EXPECT_EQ(texture.GetPixel(2, 3), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.GetPixel(3, 3), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.GetPixel(1, 3), Color::Clear());
    EXPECT_EQ(texture.GetPixel(2, 2), Color::Clear());
}

TEST(TextureTest, RejectsAnEmptySize) { EXPECT_THROW(Texture(0, 3), std::invalid_argument); }

// Deferred pixels come from the decoder once: on first use, or when the texture has waited its turn
// (oldest first, one a call); a failed decode leaves the texture clear.
TEST(TextureTest, DeferredPixelsDecodeOnFirstUseOrAfterWaitingTheirTurn) {
    // Textures left waiting by earlier tests would otherwise take turns and upset the counts
    // below.
    while (Texture::DecodeWaiting(0)) {
    }
    int decodes[3] = {};
    auto deferred = [&](int k, bool ok) {
        return Texture::CreateDeferred(2, 1, [&decodes, k, ok](std::span<uint8_t> rgba) {
            ++decodes[k];
            // The second pixel is left untouched and is expected to read as clear.
            rgba[3] = 255;  // the first pixel opaque black
            return ok;
        });
    };
    auto first = deferred(0, true), drawn = deferred(1, true), broken = deferred(2, false);
    EXPECT_EQ(drawn->GetPixel(0, 0), Color::Black());
    EXPECT_EQ(drawn->GetPixel(1, 0), Color::Clear());

    // With a wait of 3, two calls find nothing due and the third decodes the oldest. The fourth
    // decodes the broken one and still returns true, and the fifth has nothing left.
    EXPECT_FALSE(Texture::DecodeWaiting(3));
    EXPECT_FALSE(Texture::DecodeWaiting(3));
    EXPECT_EQ(decodes[0], 0) << "not due yet";
    EXPECT_TRUE(Texture::DecodeWaiting(3));
    EXPECT_EQ(decodes[0], 1);
    EXPECT_EQ(decodes[2], 0) << "one a call";
    EXPECT_TRUE(Texture::DecodeWaiting(3)) << "the drawn one is passed over";
    EXPECT_FALSE(Texture::DecodeWaiting(3));
    EXPECT_EQ(first->GetPixel(0, 0), Color::Black());
    // The decoder had set an alpha before returning false, so a clear pixel shows that its partial
    // output is dropped.
    EXPECT_EQ(broken->GetPixel(0, 0), Color::Clear()) << "a failed decode leaves it clear";
    EXPECT_EQ((std::vector<int>{decodes[0], decodes[1], decodes[2]}), (std::vector<int>{1, 1, 1}));

    const uint8_t red[] = {255, 0, 0, 255};
    auto written = deferred(0, true);
    written->Write(1, 0, 1, 1, red, 4);
    EXPECT_EQ(written->GetPixel(0, 0), Color::Black()) << "a write lands on the decoded pixels";
    EXPECT_EQ(written->GetPixel(1, 0), (Color{1, 0, 0, 1}));
}

TEST(TextureTest, IdsAreUnique) { EXPECT_NE(Texture(1, 1).Id(), Texture(1, 1).Id()); }

}  // namespace
