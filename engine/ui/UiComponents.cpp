#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

namespace {

void RegisterLayout() {
    // Offsets are left out: they derive from the anchors and the size, so they would depend on
    // the order of the keys.
    ComponentType<RectTransform>("RectTransform")
        .Setter("anchorMin", &RectTransform::SetAnchorMin)
        .Setter("anchorMax", &RectTransform::SetAnchorMax)
        .Setter("pivot", &RectTransform::SetPivot)
        .Setter("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Setter("sizeDelta", &RectTransform::SetSizeDelta);
    ComponentType<Canvas>("Canvas")
        .Setter("sortingOrder", &Canvas::SetSortingOrder)
        .Setter("overrideSorting", &Canvas::SetOverrideSorting);
    ComponentType<CanvasScaler>("CanvasScaler")
        .Setter("mode", &CanvasScaler::SetMode,
                {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                 {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}})
        .Setter("constantScaleFactor", &CanvasScaler::SetConstantScaleFactor)
        .Setter("referenceResolution", &CanvasScaler::SetReferenceResolution)
        .Setter("matchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight);
    ComponentType<CanvasGroup>("CanvasGroup")
        .Setter("alpha", &CanvasGroup::SetAlpha)
        .Setter("interactable", &CanvasGroup::SetInteractable)
        .Setter("blocksTouches", &CanvasGroup::SetBlocksTouches);
    ComponentType<TouchReceiver>("TouchReceiver");
    ComponentType<RectMask>("RectMask");
}

template <class T>
ComponentType<T>& AddGraphicFields(ComponentType<T>&& type) {
    return type.Setter("color", &Graphic::SetColor).Setter("touchTarget", &Graphic::SetTouchTarget);
}

void RegisterGraphics() {
    AddGraphicFields(ComponentType<Image>("Image"))
        .Setter("fillMethod", &Image::SetFillMethod,
                {{"None", FillMethod::None},
                 {"Horizontal", FillMethod::Horizontal},
                 {"Vertical", FillMethod::Vertical},
                 {"Radial360", FillMethod::Radial360}})
        .Setter("fillAmount", &Image::SetFillAmount);
    AddGraphicFields(ComponentType<Label>("Label"))
        .Setter("text", &Label::SetText)
        .Setter("richText", &Label::SetRichText)
        .Setter("fontSize", &Label::SetFontSize)
        .Setter("bold", &Label::SetBold)
        .Setter("alignment", &Label::SetAlignment,
                {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}})
        .Setter("verticalAlignment", &Label::SetVerticalAlignment,
                {{"Top", VerticalAlignment::Top},
                 {"Middle", VerticalAlignment::Middle},
                 {"Bottom", VerticalAlignment::Bottom}})
        .Setter("wordWrapping", &Label::SetWordWrapping);
}

void RegisterControls() {
    ComponentType<Button>("Button").Setter("interactable", &Selectable::SetInteractable);
    ComponentType<Toggle>("Toggle")
        .Setter("interactable", &Selectable::SetInteractable)
        .Custom("isOn",
                [](FieldReader& reader, Toggle& toggle) {
                    bool on = false;
                    ReadField(reader, on);
                    toggle.SetIsOn(on, false);  // nobody listens to a template yet
                })
        .Custom("checkmark", [](FieldReader& reader, Toggle& toggle) {
            reader.ReadReference(AssetType::Of<Graphic>().name, [&toggle](GameObject& object) {
                Graphic* graphic = object.GetComponent<Graphic>();
                if (graphic) toggle.SetCheckmark(graphic);
                return graphic != nullptr;
            });
        });
}

}  // namespace

void RegisterUiComponents() {
    RegisterLayout();
    RegisterGraphics();
    RegisterControls();
}

}  // namespace Engine
