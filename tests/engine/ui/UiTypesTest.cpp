/*
 * Feeds JSON templates to the object reader and checks what comes out. One test instantiates a
 * complete panel, runs a frame and compares the component fields and computed sizes with the
 * numbers written in the template. The other reads small broken components and expects an error
 * text in place of a template. Both need the UI component types registered and a catalogue whose
 * root holds the sprite files.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ObjectReader.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>

namespace {

using Engine::Vec2;

// A panel as a view template would hold it: a scaled overlay canvas with a group, a sized box
// around a label, and a button with a sprite.
constexpr const char* panelTemplate = R"({
  "name": "Panel",
  "components": [
    { "type": "RectTransform" },
    { "type": "Canvas", "fields": { "sortingOrder": 7 } },
    { "type": "CanvasScaler", "fields": { "mode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920] } },
    { "type": "CanvasGroup", "fields": { "alpha": 0.5, "blocksTouches": false } },
    { "type": "TouchReceiver" } ],
  "children": [
    { "name": "Box", "components": [
        { "type": "RectTransform", "fields": { "pivot": [0.5, 0], "anchoredPosition": [10, 20] } },
        { "type": "LayoutGroup", "fields": { "direction": "Horizontal", "padding": [4, 2, 6, 8],
                                             "controlChildWidth": true, "controlChildHeight": true } },
        { "type": "ContentSizeFitter", "fields": { "horizontalFit": "PreferredSize", "verticalFit": "PreferredSize" } } ],
      "children": [ { "name": "Text", "components": [
        { "type": "RectTransform" },
        { "type": "Label", "fields": { "text": "abcd", "fontSize": 20, "margins": [1, 2, 3, 4],
                                       "alignment": "Center", "color": "#ff000080" } } ] } ] },
    { "name": "Button", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [-40, 100] } },
        { "type": "Image", "fields": { "sprite": "sprites/dot.png", "touchTarget": true } },
        { "type": "Button", "fields": { "interactable": false } } ] } ]
})";

class UiTypesTest : public Testing::UiFixture {
protected:
    // The reader resolves the "type" names of the templates through this registration. It runs
    // again for each test, so repeating it has to be harmless.
    UiTypesTest() { Engine::RegisterUiComponents(); }

    Engine::AssetCatalog catalog{{.root = "tests/fixtures/assets"}};
};

TEST_F(UiTypesTest, ATemplateOfUiComponentsLaysOutAsAuthored) {
    auto read = Engine::ReadTemplate(panelTemplate, "Panel.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    auto& panel = world().Instantiate(*read.value);
    // Sizes and the canvas scale are results of a frame, so they are read only after this step.
    Step();

    EXPECT_EQ(panel.GetComponent<Engine::Canvas>()->SortingOrder(), 7);
    // At a scale of 0.5 one canvas unit covers half a screen pixel, while the canvas itself stays
    // 1080 units wide. The button's width below depends on that.
    EXPECT_FLOAT_EQ(panel.GetComponent<Engine::Canvas>()->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(panel.GetComponent<Engine::CanvasGroup>()->Alpha(), 0.5f);
    EXPECT_FALSE(panel.GetComponent<Engine::CanvasGroup>()->BlocksTouches());

    // The box gets its size from its content. Across: padding 4 and 6, margins 1 and 3, and text
    // of 4 * 0.5 * 20 = 40, which makes 54. Down: padding 2 and 8, margins 2 and 4, and a line of
    // 24, which makes 40.
    auto& box = *panel.GetTransform().Find("Box")->Owner().GetComponent<Engine::RectTransform>();
    auto& label = *panel.GetComponentInChildren<Engine::Label>();
    // Four monospaced characters (half an em each) inside the label's margins and the padding.
    EXPECT_EQ(box.Size(), (Vec2{4 + 1 + 40 + 3 + 6, 2 + 4 + 24 + 2 + 8}));
    EXPECT_EQ(box.Pivot(), (Vec2{0.5f, 0}));
    EXPECT_EQ(box.AnchoredPosition(), (Vec2{10, 20}));
    EXPECT_EQ(label.Alignment(), Engine::TextAlignment::Center);
    // The last two hex digits of the colour are its alpha: 0x80 is 128 of 255.
    EXPECT_FLOAT_EQ(label.GetColor().a, 128 / 255.0f);

    auto& button = *panel.GetTransform().Find("Button")->Owner().GetComponent<Engine::RectTransform>();
    // The anchors span the parent's full width, so the x of sizeDelta is added to 1080 and gives
    // 1040. Vertically both anchors are 0, so the height is just the 100 of sizeDelta.
    EXPECT_EQ(button.Size(), (Vec2{1080 - 40, 100}));
    EXPECT_NE(button.Owner().GetComponent<Engine::Image>()->GetSprite(), nullptr);
    EXPECT_FALSE(button.Owner().GetComponent<Engine::Button>()->Interactable());
}

TEST_F(UiTypesTest, BadUiFieldsFailTheReadNamingTheField) {
    // Each pair holds one component as JSON and a part of the error it must cause: a value out of
    // range, a list of the wrong length, an unknown enum name, a path leaving the root, and a file
    // that is absent.
    const std::pair<std::string, std::string> cases[] = {
        {R"({ "type": "Label", "fields": { "fontSize": 0 } })", "font size must be positive"},
        {R"({ "type": "Label", "fields": { "margins": [1, 2] } })", "expected [left, top, right, bottom]"},
        {R"({ "type": "Label", "fields": { "alignment": "Justified" } })", "unknown value 'Justified'"},
        {R"({ "type": "Image", "fields": { "sprite": "../outside.png" } })", "outside the content root"},
        {R"({ "type": "Image", "fields": { "sprite": "sprites/none.png" } })", "cannot read the sprite file"},
    };
    for (const auto& [component, message] : cases) {
        auto read = Engine::ReadTemplate(R"({ "name": "Bad", "components": [ )" + component + " ] }", "Bad.json");
        ASSERT_FALSE(read.Ok()) << component;
        EXPECT_NE(read.error.find(message), std::string::npos) << read.error;
        // The name passed to ReadTemplate is only a label here, and the error has to carry it so
        // that the broken template can be found.
        EXPECT_NE(read.error.find("Bad.json"), std::string::npos) << read.error;
    }
}

}  // namespace
