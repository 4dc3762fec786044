#pragma once
// Registers the UI components with the component registry under the names content uses:
// RectTransform, Canvas, CanvasScaler, CanvasGroup, TouchReceiver, RectMask, Image, Label, Button
// Toggle and ScrollList. Call once before such content is read.
#include <memory>

namespace Engine {

class FieldReader;
struct Sprite;

void RegisterUiComponents();
// A sprite field: an image file named relative to the content root, decoded as the content is read.
std::shared_ptr<const Sprite> ReadSpriteField(FieldReader& reader);

}  // namespace Engine
