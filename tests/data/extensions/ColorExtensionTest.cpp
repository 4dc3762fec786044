/*
 * Checks ColorExtension in both directions: hex text to a Color with components from 0 to 1, and a
 * Color back to upper-case hex.
 */
#include "data/extensions/ColorExtension.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra;
using Engine::Color;

TEST(ColorExtensionTest, HexTextReadsAsComponentsFromZeroToOne) {
    std::optional<Color> orange = ColorExtension::HexToColor("#FF8000");
    ASSERT_TRUE(orange);
    EXPECT_FLOAT_EQ(orange->r * 255, 255);
    EXPECT_FLOAT_EQ(orange->g * 255, 128);
    EXPECT_FLOAT_EQ(orange->b * 255, 0);
    EXPECT_FLOAT_EQ(orange->a * 255, 255);
    // The # is optional, lower case is accepted, and a fourth pair of digits is alpha; without it
    // alpha is full.
    EXPECT_FLOAT_EQ(ColorExtension::HexToColor("ff800080")->a * 255, 128);
}

TEST(ColorExtensionTest, TextThatIsNoColourIsLoggedAndGivesNone) {
    Engine::LogCapture log;
    for (const char* bad : {"", "#", "#12345", "#1234567", "GG0000", "#12 456"}) {
        // Cleared so that the match below comes from this text and not from an earlier one.
        log.Clear();
        EXPECT_FALSE(ColorExtension::HexToColor(bad)) << bad;
        EXPECT_TRUE(log.Contains("is not a colour", Engine::LogLevel::Error)) << bad;
    }
}

TEST(ColorExtensionTest, ColoursWriteAsUpperCaseHexAndReadBack) {
    const Color color{1, 0.5f, 0, 0.2f};
    EXPECT_EQ(ColorExtension::GetHexRGB(color), "FF8000");  // 127.5 rounds to the even 128
    EXPECT_EQ(ColorExtension::GetHexRGBA(color), "FF800033");
    // Components are clamped first: 2 gives FF and -1 gives 00, while 0.25 * 255 = 63.75 rounds to
    // 64, hex 40.
    EXPECT_EQ(ColorExtension::GetHexRGB(Color{2, -1, 0.25f, 1}), "FF0040");
    EXPECT_EQ(ColorExtension::GetHexRGBA(*ColorExtension::HexToColor("12AB9C7F")), "12AB9C7F");
}

}  // namespace
