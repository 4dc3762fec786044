/*
 * Gives UI tests a fixed-size display setup and turns a rectangle into a tap on that display.
 */
#include "tests/common/UiTesting.h"

namespace Testing {

Engine::DisplaySettings PhoneDisplay(Engine::DisplayMode mode) {
    return {.width = 540, .height = 960, .mode = mode, .title = "test", .resizable = false, .fonts = {}, .raster = {}};
}

void TapCentre(Engine::Display& display, const Engine::RectTransform& rect) {
    auto corners = rect.WorldCorners();
    Engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // World y grows upward and tap y downward, so y is taken from the height.
    display.Events().Tap({centre.x, static_cast<float>(display.Height()) - centre.y});
}

}  // namespace Testing
