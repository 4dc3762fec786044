#pragma once
// The speech bubble on the "DialogCanvasOverlay" template: a box that a content size fitter sizes
// to an invisible copy of the whole text (so the box never grows while the text types), a tail that
// points left or right, and the visible text, typed into a label of the same size.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <string>
#include <string_view>

namespace Engine {
class ContentSizeFitter;
class Label;
class RectTransform;
}  // namespace Engine

namespace Quill::Timeline::Views {

class ShowDialogView : public Engine::ComponentOf<ShowDialogView> {
public:
    static void Register();

    // The box's position, in UI units from the overlay's centre.
    void SetRectPosition(float offsetX, float offsetY);
    // Sizes the box to `dialogContent`; past maxWidth (or the screen's width inside the safe
    // margins, when that is narrower) the box stops following the text and the text wraps.
    void SetTextFixedSize(std::string dialogContent);
    // The font size of a label, and its margins: half of `margin` left and right, `margin` at the
    // top and bottom.
    void SetStyleTextFixed(float fontSize, float margin);
    void SetStyleTextContent(float fontSize, float margin);
    void CopySizeFixedTextForContent();
    // "left" and "right" turn the tail to that side; anything else leaves it as it is.
    void SetTail(std::string side);
    // Moves the tail along the box from where it is now.
    void SetOffsetTailX(float offsetTailX);
    // Moves the sized bubble wholly onto the screen, `safeMargin` inside its edges, keeping the
    // tail where it pointed as far as the box reaches.
    void KeepOnScreen();
    void SetTextContent(std::string content);
    // Appends one character (the UTF-8 bytes of one code point).
    void PushCharToContent(std::string_view c);

    const std::string& PositionType() const { return positionType; }
    float MaxWidth() const { return maxWidth; }

private:
    Engine::Weak<Engine::RectTransform> tailRect;
    Engine::Weak<Engine::RectTransform> boxRect;
    Engine::Weak<Engine::ContentSizeFitter> contentSizeFitter;
    Engine::Weak<Engine::Label> textContent;
    Engine::Weak<Engine::Label> textFixedSize;
    Engine::Weak<Engine::RectTransform> rectFixedSize;
    Engine::Weak<Engine::RectTransform> rectContent;
    std::string positionType = "left";
    float maxWidth = 800;  // UI units
    float safeMargin = 24;  // UI units kept clear at every screen edge
};

}  // namespace Quill::Timeline::Views
