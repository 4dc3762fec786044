/*
 * Ties the type and field names found in content to the setters of the UI components. Each
 * ComponentType chain describes one type: Setter hands a value to a member function, with a name
 * table for enums, and Custom runs a function where reading takes more than that, as for sides,
 * sprites and references. References go through ReadReference with a callback that stores the
 * object and returns whether it was suitable. Sprite files pass through a texture cache shared by
 * all reads.
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPath.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

// [left, top, right, bottom].
Margins ReadSides(FieldReader& reader) {
    std::vector<float> sides;
    ReadField(reader, sides);
    // The code after a Fail counts on it not returning: here a shorter list would be indexed past
    // its end.
    if (sides.size() != 4) reader.Fail("expected [left, top, right, bottom]");
    return {sides[0], sides[1], sides[2], sides[3]};
}

}  // namespace

namespace {

// A file's texture while anything still draws it: a scene that names one file many times, or is
// loaded again while the previous copy is alive, decodes it once.
std::shared_ptr<Texture> SharedTexture(const std::string& path) {
    // Weak pointers, so the cache itself never keeps a texture in memory; whoever holds the shared
    // pointer does.
    static std::unordered_map<std::string, std::weak_ptr<Texture>> loaded;
    // Looking up an unknown path inserts an empty entry. It is either filled below or swept as
    // expired, so a failed load is not remembered and the next read tries the file again.
    if (std::shared_ptr<Texture> alive = loaded[path].lock()) return alive;
    std::shared_ptr<Texture> texture = LoadTexture(path);
    if (texture) loaded[path] = texture;
    // Sweeps only when a load was attempted, not on a cache hit. The entry just stored survives
    // because the local pointer still holds its texture.
    std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
    return texture;
}

}  // namespace

// Makes a new Sprite on each call, while sprites naming the same file share one texture as long as
// it is alive. A failure at any step is reported through the reader, quoting the name as the
// content wrote it.
std::shared_ptr<const Sprite> ReadSpriteField(FieldReader& reader) {
    std::string file;
    ReadField(reader, file);
    // Checked first because the root that the name is resolved against comes from the current
    // catalogue.
    if (!AssetCatalog::Exists()) reader.Fail("a sprite file is read from the content root of a catalogue");
    auto path = ResolveInside(AssetCatalog::Current().Settings().root, file);
    if (!path) reader.Fail("the sprite file \"" + file + "\" is outside the content root");
    std::shared_ptr<Texture> texture = SharedTexture(path->string());
    if (!texture) reader.Fail("cannot read the sprite file \"" + file + "\"");
    return Sprite::Create(std::move(texture));
}

namespace {

// The strings are what content files contain, so renaming one breaks the files that use it, while
// an enumerator can be renamed freely.
const EnumNames<Axis> kAxes{{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}};
const EnumNames<FitMode> kFitModes{{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}};

void RegisterAutoLayout() {
    ComponentType<LayoutGroup>("LayoutGroup")
        .Setter("direction", &LayoutGroup::SetDirection, kAxes)
        .Custom("padding",
                [](FieldReader& reader, LayoutGroup& group) {
                    Margins sides = ReadSides(reader);
                    // Padding lists its members in another order than the content does, so they
                    // are matched by name: [1, 2, 3, 4] gives left 1, right 3, top 2, bottom 4.
                    group.SetPadding({.left = sides.left, .right = sides.right, .top = sides.top, .bottom = sides.bottom});
                })
        .Setter("spacing", &LayoutGroup::SetSpacing)
        .Setter("childAlignment", &LayoutGroup::SetChildAlignment)
        .Custom("controlChildWidth",
                [](FieldReader& reader, LayoutGroup& group) {
                    // The width and height keys share one setter that also takes an axis, so each
                    // needs a function to supply it.
                    bool controls = false;
                    ReadField(reader, controls);
                    group.SetControlsChildSize(Axis::Horizontal, controls);
                })
        .Custom("controlChildHeight", [](FieldReader& reader, LayoutGroup& group) {
            bool controls = false;
            ReadField(reader, controls);
            group.SetControlsChildSize(Axis::Vertical, controls);
        });
    // Both keys read the same table, so a mode added there is accepted for either axis.
    ComponentType<ContentSizeFitter>("ContentSizeFitter")
        .Setter("horizontalFit", &ContentSizeFitter::SetHorizontalFit, kFitModes)
        .Setter("verticalFit", &ContentSizeFitter::SetVerticalFit, kFitModes);
}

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
    // The item count and the bind function have no keys, so a list read from content has the
    // default count of 0 until code sets it.
    ComponentType<ScrollList>("ScrollList")
        .Custom("itemTemplate",
                [](FieldReader& reader, ScrollList& list) {
                    // The callback refers to the list component itself, which must stay alive and
                    // in place until it has run. Any object can serve as a template, so it accepts
                    // whatever it is given, unlike the label and checkmark callbacks.
                    reader.ReadReference("GameObject", [&list](GameObject& object) {
                        list.SetItemTemplate(&object);
                        return true;
                    });
                })
        .Setter("itemHeight", &ScrollList::SetItemHeight)
        .Setter("spacing", &ScrollList::SetSpacing);
    // Has no fields because a mask's area is taken from the RectTransform on the same object;
    // without one it clips nothing.
    ComponentType<RectMask>("RectMask");
}

// Adds the fields that graphics have in common and lets the caller go on chaining. Callers pass a
// temporary, which lives only to the end of the statement, so the returned reference must not be
// stored.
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
        .Setter("fillAmount", &Image::SetFillAmount)
        .Custom("sprite", [](FieldReader& reader, Image& image) { image.SetSprite(ReadSpriteField(reader)); });
    // Margins are read in the same [left, top, right, bottom] order as a layout group's padding.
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
        .Setter("wordWrapping", &Label::SetWordWrapping)
        .Custom("margins", [](FieldReader& reader, Label& label) { label.SetMargins(ReadSides(reader)); });
}

// A field naming an object of the file whose label the input field uses.
std::function<void(FieldReader&, InputField&)> LabelReference(void (InputField::*set)(Label*)) {
    // The setter is captured by value, here and in the callback, because the returned function
    // outlives this call. The field is captured by reference and must still exist when the
    // callback runs.
    return [set](FieldReader& reader, InputField& field) {
        reader.ReadReference(AssetType::Of<Label>().name, [&field, set](GameObject& object) {
            Label* label = object.GetComponent<Label>();
            // An object without a Label leaves the input field unchanged, and the false result
            // reports the reference as unsuitable.
            if (label) (field.*set)(label);
            return label != nullptr;
        });
    };
}

void RegisterControls() {
    ComponentType<Button>("Button").Setter("interactable", &Selectable::SetInteractable);
    // The isOn and checkmark keys may come in either order: setting the value refreshes a
    // checkmark already known, and setting the checkmark applies the value already read.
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
                // As with labels, an object that has no graphic is refused and the toggle keeps
                // the checkmark it had.
                if (graphic) toggle.SetCheckmark(graphic);
                return graphic != nullptr;
            });
        });
    ComponentType<InputField>("InputField")
        .Setter("interactable", &Selectable::SetInteractable)
        .Setter("characterLimit", &InputField::SetCharacterLimit)
        .Custom("textComponent", LabelReference(&InputField::SetTextComponent))
        .Custom("placeholder", LabelReference(&InputField::SetPlaceholder));
}

}  // namespace

// The four groups register different types. A new UI component needs a chain in one of them before
// this call makes it known to content.
void RegisterUiComponents() {
    RegisterLayout();
    RegisterAutoLayout();
    RegisterGraphics();
    RegisterControls();
}

}  // namespace Engine
