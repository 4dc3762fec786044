/*
 * Describes the UI components to the component registry as named fields, each a stored function
 * that reads a value and passes it to the component's setter. Constructing a UiType adds the
 * component, and the chained Field calls append to that registry entry. Nothing is read at
 * registration: the stored functions run later, once per field read, with the reader and the
 * object to fill. RegisterUiTypes goes through layout, surfaces and graphics in turn.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPath.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace Engine {
namespace {

// A registration whose fields are handed to setters.
template <class T>
class UiType {
public:
    // The builder keeps only a reference to the registry's entry, so it can be a temporary that
    // ends with its statement while the fields stay registered. The lambda is how the registry
    // creates a T without knowing the class.
    explicit UiType(std::string name)
        : info_(ComponentRegistry::Instance().Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); })) {}

    // `set(object, value)` with the value `read(reader)` gives. A setter that refuses the value
    // (std::invalid_argument) fails the read with its reason.
    template <class Read, class Set>
    UiType& Field(std::string key, Read read, Set set) {
        // Checked during registration, so a repeated key shows up as a programming error before
        // content is read. Only this component's fields are searched, which lets CanvasGroup and
        // Button both have "interactable".
        if (FindField(info_.fields, key)) throw std::logic_error("field '" + key + "' is registered twice");
        // The entry outlives this call, so it owns its read and set functions. The static_cast
        // below is unchecked: the object passed in must really be a T.
        auto entry = [read = std::move(read), set = std::move(set)](FieldReader& reader, Trackable& object) {
            auto value = read(reader);
            // The read stays outside the try, so an exception it throws passes through as it is;
            // only the setter's std::invalid_argument is turned into a read failure.
            try {
                std::invoke(set, static_cast<T&>(object), std::move(value));
            } catch (const std::invalid_argument& e) {
                reader.Fail(e.what());
            }
        };
        // The key is moved only here, after the duplicate check and its message have used it.
        info_.fields.push_back({std::move(key), std::move(entry), {}, nullptr, {}, {}});
        return *this;
    }
    // The caller names V, as in Field<float>("spacing", ...), because it can't be deduced from the
    // setter.
    template <class V, class Set>
    UiType& Field(std::string key, Set set) {
        return Field(std::move(key), &ReadPlain<V>, std::move(set));
    }
    // Three-argument calls with a name table also match the general overload, but this one is more
    // specialised and so is chosen.
    template <class E, class Set>
    UiType& Field(std::string key, EnumNames<E> names, Set set) {
        // The lambda takes over its own copy of the table, so callers may pass a temporary one.
        auto read = [names = std::move(names)](FieldReader& reader) {
            E value{};
            ReadEnumField(reader, value, names);
            return value;
        };
        return Field(std::move(key), std::move(read), std::move(set));
    }

private:
    // Static, so that its address is an ordinary function taking a FieldReader, the shape the
    // general Field expects of a read.
    template <class V>
    static V ReadPlain(FieldReader& reader) {
        V value{};
        ReadField(reader, value);
        return value;
    }

    ComponentInfo& info_;
};

// [left, top, right, bottom].
Margins ReadSides(FieldReader& reader) {
    // Read as a list of free length so that a wrong count can be reported: [8, 4, 8] fails, while
    // [1, 2, 3, 4] gives left 1, top 2, right 3, bottom 4.
    std::vector<float> sides;
    ReadField(reader, sides);
    // Fail must not return here, since the next line indexes all four elements.
    if (sides.size() != 4) reader.Fail("expected [left, top, right, bottom]");
    return {sides[0], sides[1], sides[2], sides[3]};
}

// An image file named relative to the content root, decoded as the template is read.
std::shared_ptr<const Sprite> ReadSprite(FieldReader& reader) {
    std::string file;
    ReadField(reader, file);
    // Has to come before AssetCatalog::Current() is used for the root.
    if (!AssetCatalog::Exists()) reader.Fail("a sprite file is read from the content root of a catalogue");
    // The result is empty when the name leads out of the root, so the file is opened only after
    // that check.
    auto path = ResolveInside(AssetCatalog::Current().Settings().root, file);
    if (!path) reader.Fail("the sprite file \"" + file + "\" is outside the content root");
    std::shared_ptr<Texture> texture = LoadTexture(path->string());
    if (!texture) reader.Fail("cannot read the sprite file \"" + file + "\"");
    return Sprite::Create(std::move(texture));
}

const EnumNames<Axis> kAxes{{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}};
// Shared by both fit fields; each Field call copies it into its own reader.
const EnumNames<FitMode> kFitModes{{"Unconstrained", FitMode::Unconstrained},
                                   {"PreferredSize", FitMode::PreferredSize}};

// Setters are given as member pointers where they take the value directly; a lambda stands in
// where a value has to be rearranged or an extra argument supplied.
void RegisterLayout() {
    UiType<RectTransform>("RectTransform")
        .Field<Vec2>("anchorMin", &RectTransform::SetAnchorMin)
        .Field<Vec2>("anchorMax", &RectTransform::SetAnchorMax)
        .Field<Vec2>("pivot", &RectTransform::SetPivot)
        .Field<Vec2>("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Field<Vec2>("sizeDelta", &RectTransform::SetSizeDelta);
    // The two controlChild flags share one setter, so each lambda fixes the axis: width is
    // Horizontal, height is Vertical.
    UiType<LayoutGroup>("LayoutGroup")
        .Field("direction", kAxes, &LayoutGroup::SetDirection)
        .Field(
            "padding", &ReadSides,
            [](LayoutGroup& group, Margins sides) {
                // Padding is initialised by member name because its order (left, right, top,
                // bottom) differs from that of Margins (left, top, right, bottom). [1, 2, 3, 4]
                // becomes left 1, right 3, top 2, bottom 4; copying by position would swap right
                // and top.
                group.SetPadding({.left = sides.left, .right = sides.right, .top = sides.top, .bottom = sides.bottom});
            })
        .Field<float>("spacing", &LayoutGroup::SetSpacing)
        .Field<Vec2>("childAlignment", &LayoutGroup::SetChildAlignment)
        .Field<bool>("controlChildWidth",
                     [](LayoutGroup& group, bool controls) { group.SetControlsChildSize(Axis::Horizontal, controls); })
        .Field<bool>("controlChildHeight",
                     [](LayoutGroup& group, bool controls) { group.SetControlsChildSize(Axis::Vertical, controls); });
    UiType<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", kFitModes, &ContentSizeFitter::SetHorizontalFit)
        .Field("verticalFit", kFitModes, &ContentSizeFitter::SetVerticalFit);
}

void RegisterSurfaces() {
    UiType<Canvas>("Canvas")
        .Field<int>("sortingOrder", &Canvas::SetSortingOrder)
        .Field<bool>("overrideSorting", &Canvas::SetOverrideSorting);
    // Fields are independent entries, so the registration doesn't tie scaleFactor or
    // referenceResolution to a particular mode.
    UiType<CanvasScaler>("CanvasScaler")
        .Field("mode",
               EnumNames<ScaleMode>{{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                    {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}},
               &CanvasScaler::SetMode)
        .Field<float>("scaleFactor", &CanvasScaler::SetConstantScaleFactor)
        .Field<Vec2>("referenceResolution", &CanvasScaler::SetReferenceResolution)
        .Field<float>("matchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight);
    UiType<CanvasGroup>("CanvasGroup")
        .Field<float>("alpha", &CanvasGroup::SetAlpha)
        .Field<bool>("interactable", &CanvasGroup::SetInteractable)
        .Field<bool>("blocksTouches", &CanvasGroup::SetBlocksTouches);
    // These two have no fields, but still need an entry so that a template can name them.
    UiType<TouchReceiver>("TouchReceiver");
    UiType<RectMask>("RectMask");
}

// The fields every graphic has.
template <class G>
UiType<G> GraphicType(std::string name) {
    // The setters belong to the base class Graphic; std::invoke accepts them on any G derived from
    // it. The word template is required because the type of the builder depends on G.
    UiType<G> type(std::move(name));
    type.template Field<Color>("color", &Graphic::SetColor)
        .template Field<bool>("touchTarget", &Graphic::SetTouchTarget);
    // The returned builder refers to the same registry entry, so the caller goes on adding the
    // fields specific to G. Those must not reuse "color" or "touchTarget", or Field throws.
    return type;
}

void RegisterGraphics() {
    GraphicType<Image>("Image")
        .Field("sprite", &ReadSprite, &Image::SetSprite)
        .Field("fillMethod",
               EnumNames<FillMethod>{{"None", FillMethod::None},
                                     {"Horizontal", FillMethod::Horizontal},
                                     {"Vertical", FillMethod::Vertical},
                                     {"Radial360", FillMethod::Radial360}},
               &Image::SetFillMethod)
        .Field<float>("fillAmount", &Image::SetFillAmount);
    GraphicType<Label>("Label")
        .Field<std::string>("text", &Label::SetText)
        .Field<bool>("richText", &Label::SetRichText)
        .Field<float>("fontSize", &Label::SetFontSize)
        .Field<bool>("bold", &Label::SetBold)
        .Field("alignment",
               EnumNames<TextAlignment>{
                   {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}},
               &Label::SetAlignment)
        .Field("verticalAlignment",
               EnumNames<VerticalAlignment>{{"Top", VerticalAlignment::Top},
                                            {"Middle", VerticalAlignment::Middle},
                                            {"Bottom", VerticalAlignment::Bottom}},
               &Label::SetVerticalAlignment)
        .Field("margins", &ReadSides, &Label::SetMargins)
        .Field<bool>("wordWrapping", &Label::SetWordWrapping);
    // Registered through plain UiType, so it gets no colour or touch target field; its setter
    // comes from Selectable.
    UiType<Button>("Button").Field<bool>("interactable", &Selectable::SetInteractable);
}

}  // namespace

void RegisterUiTypes() {
    RegisterLayout();
    RegisterSurfaces();
    RegisterGraphics();
}

}  // namespace Engine
