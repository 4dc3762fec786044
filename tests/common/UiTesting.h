#pragma once
// The phone-shaped display the UI tests use, and real taps on what it shows.
#include "engine/app/Display.h"
#include "engine/ui/RectTransform.h"

namespace Testing {

// 540 x 960 pixels, no window title or fonts of its own; Null mode lays out and takes taps
// without drawing.
Engine::DisplaySettings PhoneDisplay(Engine::DisplayMode mode = Engine::DisplayMode::Null);

// A tap at the rectangle's centre, in screen pixels from the top left.
void TapCentre(Engine::Display& display, const Engine::RectTransform& rect);

}  // namespace Testing
