#include "engine/render/WindowFit.h"

#include <gtest/gtest.h>

namespace {

using Engine::AspectRange;
using Engine::FitGameArea;
using Engine::PixelRect;
using Engine::WindowSize;

TEST(WindowFitTest, ThePortraitGameSitsWholeAndCentredInAWindowOfAnyShape) {
    const AspectRange portrait;  // 9:16
    struct Case {
        WindowSize window;
        PixelRect area;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},       // its own shape: no bars
        {{1366, 768}, {467, 0, 432, 768}},    // landscape, maximised: bars at the sides
        {{3000, 200}, {1443, 0, 113, 200}},   // a thin strip
        {{200, 3000}, {0, 1322, 200, 356}},   // a tall one: bars above and below
        {{1, 1}, {0, 0, 1, 1}},               // never empty
        {{1, 3000}, {0, 1499, 1, 2}},
        {{3000, 1}, {1499, 0, 1, 1}},
        {{0, 0}, {0, 0, 1, 1}},               // a window being mapped may report nothing yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitGameArea(c.window, portrait), c.area) << c.window.width << "x" << c.window.height;
}

TEST(WindowFitTest, ARangeOfShapesTakesTheWholeWindowWithinIt) {
    const AspectRange range{3.f / 4, 9.f / 21};
    EXPECT_EQ(FitGameArea({768, 1024}, range), (PixelRect{0, 0, 768, 1024}));   // 3:4
    EXPECT_EQ(FitGameArea({900, 2100}, range), (PixelRect{0, 0, 900, 2100}));   // 9:21
    EXPECT_EQ(FitGameArea({2000, 1000}, range), (PixelRect{625, 0, 750, 1000}));
    EXPECT_EQ(FitGameArea({900, 3000}, range), (PixelRect{0, 450, 900, 2100}));
}

TEST(WindowFitTest, TheFirstWindowFitsTheUsableScreenWithItsTitleBarKeepingItsShape) {
    EXPECT_EQ(Engine::FirstWindowSize({540, 960}, {1920, 1040}, 40), (WindowSize{540, 960}));
    EXPECT_EQ(Engine::FirstWindowSize({540, 960}, {1366, 768}, 40), (WindowSize{410, 728}));
    EXPECT_EQ(Engine::FirstWindowSize({540, 960}, {400, 2000}, 40), (WindowSize{400, 711}));
    // A screen that says nothing useful: as asked.
    EXPECT_EQ(Engine::FirstWindowSize({540, 960}, {0, 0}, 40), (WindowSize{540, 960}));
}

}  // namespace
