/*
 * Turns each frame's outcome into a wait, by counting the frames in a row that brought nothing new
 * to see.
 */
#include "engine/app/FramePace.h"

#include <algorithm>

namespace Engine {

double FramePace::After(bool shown, bool changed) {
    // A hidden frame counts as still even if it changed, so a window shown again stays slow until
    // a shown frame changes.
    _stillFrames = shown && changed ? 0 : _stillFrames + 1;
    int rate = _settings.framesPerSecond;
    if (!shown)
        rate = _settings.hiddenFramesPerSecond;
    else if (_stillFrames >= _settings.stillFrames)
        rate = _settings.stillFramesPerSecond;
    _slowed = rate < _settings.framesPerSecond;
    // A rate of zero or less counts as 1, so the wait is at most one second.
    return 1.0 / std::max(1, rate);
}

}  // namespace Engine
