#pragma once
// Where the game sits in a desktop window. The game is drawn for one shape (portrait, 9:16 by
// default); a window of any other shape shows it whole and centred, at the largest size that fits,
// with bars on the two sides that have room to spare.
#include "engine/render/Texture.h"

namespace Engine {

struct WindowSize {
    int width = 0, height = 0;  // pixels

    constexpr bool operator==(const WindowSize&) const = default;
};

// The shapes the game accepts, as width / height; a window outside the range gets bars.
struct AspectRange {
    float widest = 9.f / 16;
    float tallest = 9.f / 16;
};

// The game's area in a window of `window` pixels: never empty, so a 1x1 window still has a game.
PixelRect FitGameArea(WindowSize window, AspectRange range);

// The first size of a window that asks for `wanted` on a screen whose usable area (without panels
// and docks) is `usable`: as asked when it fits, otherwise scaled down in proportion to fit, title
// bar included (`decoration` pixels above the window's content).
WindowSize FirstWindowSize(WindowSize wanted, WindowSize usable, int decoration);

}  // namespace Engine
