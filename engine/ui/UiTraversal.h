#pragma once
// The graphics of all canvases in drawing order, each with what the objects above it say about it:
// the groups' combined opacity and touch blocking, and the clip of the rect masks. The UI pass
// draws this list front to back; the event system searches it back to front.
#include "engine/ui/RectTransform.h"

#include <optional>
#include <vector>

namespace Engine {

class Canvas;
class Graphic;

struct UiElement {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the nearest canvas above (or on) the graphic's object
    float alpha = 1;           // the groups' opacities multiplied
    bool blocksTouches = true;
    std::optional<Rect> clip;  // world (screen pixel, y up) area outside which nothing shows
    float pixelsPerUnit = 1;   // the root canvas's scale
};

// Replaces `out` with the elements of every drawn surface, lowest sorting order first.
void CollectUiElements(std::vector<UiElement>& out);

}  // namespace Engine
