/*
 * Sizes, places and fills the speech bubble's rects and labels. The steps build on each other: the
 * styles come first, SetTextFixedSize then settles the box from the invisible label,
 * CopySizeFixedTextForContent hands that size to the visible label's rect, and KeepOnScreen
 * measures the sized bubble and moves it. The visible text is set or appended separately and
 * resizes nothing here. The parts are weak references reached through Require, so a call that
 * needs a missing one throws.
 */
#include "runtime/timeline/DialogView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

namespace Quill::Timeline::Views {

namespace {

// A bubble template without one of its parts is a content mistake: the action fails saying which.
template <class T>
T& Require(const Engine::Weak<T>& part, const char* field) {
    if (!part) throw std::runtime_error(std::string("ShowDialogView: the template has no ") + field);
    return *part;
}

// The bubble measures its texts: the layout of its world is brought up to date first.
void UpdateLayout(const Engine::Component& view) {
    // A view outside a world has no layout to update, and sizes read afterwards are the ones last
    // computed.
    if (Engine::World* world = view.GetWorld()) Engine::Canvas::ForceUpdateCanvases(*world);
}

// How far to move [low, high] to lie inside [least, most]; centred there when it cannot.
float ShiftInto(float low, float high, float least, float most) {
    // [0, 120] cannot fit in [10, 90]: the shift is (10 + 90 - 0 - 120) / 2 = -10, giving [-10,
    // 110], which overhangs both ends by 20.
    if (high - low > most - least) return (least + most - low - high) / 2;
    // Past the check above the span fits, so at most one end sticks out and the order of the two
    // tests does not matter.
    if (low < least) return least - low;
    if (high > most) return most - high;
    return 0;
}

void SetStyle(Engine::Label& label, float fontSize, float margin) {
    label.SetFontSize(fontSize);
    label.SetMargins({margin * 0.5f, margin, margin * 0.5f, margin});
}

}  // namespace

void ShowDialogView::Register() {
    // The keys are strings of their own: renaming a member does not rename its key.
    Engine::ComponentType<ShowDialogView>("ShowDialogView")
        .Ref("tailRect", &ShowDialogView::tailRect)
        .Ref("boxRect", &ShowDialogView::boxRect)
        .Ref("contentSizeFitter", &ShowDialogView::contentSizeFitter)
        .Ref("textContent", &ShowDialogView::textContent)
        .Ref("textFixedSize", &ShowDialogView::textFixedSize)
        .Ref("rectFixedSize", &ShowDialogView::rectFixedSize)
        .Ref("rectContent", &ShowDialogView::rectContent)
        .Field("positionType", &ShowDialogView::positionType)
        .Field("maxWidth", &ShowDialogView::maxWidth)
        .Field("safeMargin", &ShowDialogView::safeMargin);
}

void ShowDialogView::SetRectPosition(float offsetX, float offsetY) {
    // The box hangs from the overlay's centre, so its anchored position is its local position.
    Require(boxRect, "boxRect").SetAnchoredPosition({offsetX, offsetY});
}

void ShowDialogView::SetTextFixedSize(std::string dialogContent) {
    Require(textFixedSize, "textFixedSize").SetText(std::move(dialogContent));
    // Without this pass the width compared below would still be that of the previous text.
    UpdateLayout(*this);
    Engine::RectTransform& box = Require(boxRect, "boxRect");
    float widest = maxWidth;
    // With a safeMargin of 24, a root 700 wide allows 700 - 48 = 652, below a maxWidth of 800. The
    // floor of 0 keeps a tiny root from giving a negative width.
    if (const Engine::Canvas* root = box.LayoutRoot())
        widest = std::min(widest, std::max(root->RootSize().x - 2 * safeMargin, 0.0f));
    if (box.Size().x <= widest) return;
    // The fitter must let go of the width first, or the next layout would size the box to its
    // unwrapped text again.
    Require(contentSizeFitter, "contentSizeFitter").SetHorizontalFit(Engine::FitMode::Unconstrained);
    box.SetSizeWithCurrentAnchors(Engine::Axis::Horizontal, widest);
    Require(rectFixedSize, "rectFixedSize").SetSizeWithCurrentAnchors(Engine::Axis::Horizontal, widest);
    // Once more, so that the height follows the wrapped lines before anything copies the size.
    UpdateLayout(*this);
}

// Font size and margins change what the layout measures, so a style set after SetTextFixedSize is
// missing from the width that call compared with its limit.
void ShowDialogView::SetStyleTextFixed(float fontSize, float margin) {
    SetStyle(Require(textFixedSize, "textFixedSize"), fontSize, margin);
}

// Needs the same values as the invisible label, or the visible text wraps differently inside the
// copied size.
void ShowDialogView::SetStyleTextContent(float fontSize, float margin) {
    SetStyle(Require(textContent, "textContent"), fontSize, margin);
}

// Reads the size as it stands without a layout pass, so it belongs after SetTextFixedSize, which
// returns with the layout up to date.
void ShowDialogView::CopySizeFixedTextForContent() {
    Engine::Vec2 size = Require(rectFixedSize, "rectFixedSize").Size();
    Engine::RectTransform& content = Require(rectContent, "rectContent");
    content.SetSizeWithCurrentAnchors(Engine::Axis::Horizontal, size.x);
    content.SetSizeWithCurrentAnchors(Engine::Axis::Vertical, size.y);
}

void ShowDialogView::SetTail(std::string side) {
    positionType = std::move(side);
    Engine::Transform& tail = Require(tailRect, "tailRect").GetTransform();
    // The scale is set outright and not multiplied, so repeating a side does not flip the tail
    // back.
    if (positionType == "left") tail.SetLocalScale({-1, 1, 1});
    if (positionType == "right") tail.SetLocalScale({1, 1, 1});
}

void ShowDialogView::SetOffsetTailX(float offsetTailX) {
    Engine::RectTransform& tail = Require(tailRect, "tailRect");
    // Offsets add up: two calls with 10 move the tail by 20.
    tail.SetAnchoredPosition(tail.AnchoredPosition() + Engine::Vec2{offsetTailX, 0});
}

void ShowDialogView::KeepOnScreen() {
    Engine::RectTransform& box = Require(boxRect, "boxRect");
    Engine::RectTransform& tail = Require(tailRect, "tailRect");
    const Engine::Canvas* root = box.LayoutRoot();
    // The root canvas's own rect stands for the screen; without it there is nothing to measure
    // against and the bubble stays put.
    const auto* screenRect = root ? root->Owner().GetComponent<Engine::RectTransform>() : nullptr;
    if (!screenRect) return;
    UpdateLayout(*this);
    // Measured in screen pixels, moved in the overlay's units.
    const float scale = root->ScaleFactor();
    const Engine::Rect screen = screenRect->WorldBounds(), boxArea = box.WorldBounds(), tailArea = tail.WorldBounds();
    const float margin = safeMargin * scale;
    // Vertically the tail counts as part of the bubble. Horizontally the box alone is fitted,
    // because the tail is slid back separately below.
    const float low = std::min(boxArea.y, tailArea.y), high = std::max(boxArea.Max().y, tailArea.Max().y);
    // At scale 2 a safeMargin of 24 is 48 pixels; a box starting 10 pixels from the left edge
    // needs 38 pixels, which is 19 units.
    const Engine::Vec2 shift =
        Engine::Vec2{ShiftInto(boxArea.x, boxArea.Max().x, screen.x + margin, screen.Max().x - margin),
                     ShiftInto(low, high, screen.y + margin, screen.Max().y - margin)} /
        scale;
    if (shift == Engine::Vec2{}) return;
    box.SetAnchoredPosition(box.AnchoredPosition() + shift);
    if (shift.x == 0) return;
    // The tail points where it did, as far as the box reaches.
    const float reach = std::max((Require(rectFixedSize, "rectFixedSize").Size().x - tail.Size().x) / 2, 0.0f);
    const Engine::Vec2 at = tail.AnchoredPosition();
    // The tail moves along with the box, so the shift is taken off again. With a reach of 130, a
    // tail at 100 and a shift of -50, 150 is cut to 130. The floor of 0 on the reach keeps the
    // clamp's bounds in order.
    tail.SetAnchoredPosition({std::clamp(at.x - shift.x, -reach, reach), at.y});
}

void ShowDialogView::SetTextContent(std::string content) {
    // Replaces the whole visible text, where PushCharToContent adds to it.
    Require(textContent, "textContent").SetText(std::move(content));
}

void ShowDialogView::PushCharToContent(std::string_view c) { Require(textContent, "textContent").AppendText(c); }

}  // namespace Quill::Timeline::Views
