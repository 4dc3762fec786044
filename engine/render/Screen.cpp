/*
 * Keeps the screen's size and sleep setting as process-wide values behind static accessors.
 */
#include "engine/render/Screen.h"

#include <stdexcept>

namespace Engine {
namespace {
int width = 540;
int height = 960;
int sleepTimeout = 0;  // the system's own setting
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int newWidth, int newHeight) {
    // Both sides are checked before either is stored, so a rejected size leaves the old one whole.
    if (newWidth <= 0 || newHeight <= 0) throw std::invalid_argument("screen size must be positive");
    width = newWidth;
    height = newHeight;
}

int Screen::SleepTimeout() { return sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { sleepTimeout = seconds; }

}  // namespace Engine
