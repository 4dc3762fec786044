/*
 * Works out sizes in doubles and rounds them to whole pixels, never below one for a computed side.
 */
#include "engine/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

int AtLeastOne(double pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); }

}  // namespace

PixelRect FitGameArea(WindowSize window, AspectRange range) {
    const int width = std::max(1, window.width), height = std::max(1, window.height);
    const double aspect = double(width) / height;
    int areaWidth = width, areaHeight = height;
    if (aspect > range.widest)
        areaWidth = std::min(width, AtLeastOne(height * double(range.widest)));
    else if (aspect < range.tallest)
        areaHeight = std::min(height, AtLeastOne(width / double(range.tallest)));
    // A 1920x1080 window at 9:16 gives 607.5, rounded to 608, so the area starts at (1920 - 608) /
    // 2 = 656.
    return {(width - areaWidth) / 2, (height - areaHeight) / 2, areaWidth, areaHeight};
}

WindowSize FirstWindowSize(WindowSize wanted, WindowSize usable, int decoration) {
    const int roomHeight = usable.height - std::max(0, decoration);
    if (usable.width <= 0 || roomHeight <= 0) return wanted;
    // The 1.0 prevents enlarging. Wanting 540x960 with 1366x768 usable and 48 of decoration leaves
    // 720 rows: scale 0.75, so 405x720.
    const double scale = std::min({1.0, double(usable.width) / wanted.width, double(roomHeight) / wanted.height});
    return {AtLeastOne(wanted.width * scale), AtLeastOne(wanted.height * scale)};
}

}  // namespace Engine
