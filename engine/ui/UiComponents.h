#pragma once
// Registers the UI components with the component registry under the names content uses:
// RectTransform, Canvas, CanvasScaler, CanvasGroup, TouchReceiver, RectMask, Image, Label, Button
// and Toggle. Call once before such content is read.
namespace Engine {

void RegisterUiComponents();

}  // namespace Engine
