/*
 * Feeds JSON strings straight to the template and scene readers and checks the object trees or the
 * errors that come back, with no catalog or content file involved. The second argument of a read
 * is a label that errors start with. Good input is followed from field values, through references
 * between objects, to instantiated copies in the world; bad input runs through one parameterized
 * test with a table of cases. The component types come from the fixture constructor, so they are
 * known before a test body reads anything.
 */
#include "engine/assets/ObjectReader.h"

#include "engine/core/World.h"
#include "tests/common/EngineFixture.h"
#include "tests/engine/assets/AssetTestTypes.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using Engine::GameObject;
using ::testing::HasSubstr;

class ObjectReaderTest : public EngineFixture {
protected:
    // Without the registration, reads of TestView and TestButton would end in the "unknown
    // component type" error.
    ObjectReaderTest() { RegisterAssetTestTypes(); }
};

// Reference paths here begin with the root's own name, as in "Root/Panel/Button", while
// Transform::Find takes a path below the object it is called on, as in "Panel/Button". The
// component on the root names children that come later in the text, so references can be resolved
// only once those children exist.
constexpr const char* viewTemplate = R"({
  "name": "Root",
  "components": [{ "type": "TestView", "fields": { "button": "Root/Panel/Button", "root": "Root",
                                                   "items": ["Root/Panel"] } }],
  "children": [{ "name": "Panel", "children": [{ "name": "Button", "components": [{ "type": "TestButton" }] }] }]
})";

// Three values are deliberately loose: a whole number for a float, two numbers for a Vec3 and
// three for a colour.
TEST_F(ObjectReaderTest, ReadsEveryFieldKind) {
    auto read = Engine::ReadTemplate(R"({ "name": "Root", "components": [{ "type": "TestView", "fields": {
        "visible": true, "count": -3, "speed": 2, "title": "T", "size": [1, 2], "offset": [1, 2],
        "tint": [0.5, 0.25, 1], "mode": "Busy", "steps": [4, 5], "tags": ["x"], "small": 255 } }] })",
                                     "inline.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    // GetComponent gives a pointer that is dereferenced here, so the check on the read above must
    // be an ASSERT that ends the test.
    const TestView& view = *read.value->GetComponent<TestView>();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.count, -3);
    EXPECT_FLOAT_EQ(view.speed, 2);
    EXPECT_EQ(view.title, "T");
    EXPECT_EQ(view.size, (Engine::Vec2{1, 2}));
    // Two numbers leave the third component at 0: [1, 2] becomes (1, 2, 0).
    EXPECT_EQ(view.offset, (Engine::Vec3{1, 2, 0}));
    // With three numbers the alpha is filled in as 1, which makes the colour opaque.
    EXPECT_EQ(view.tint, (Engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(view.mode, Mode::Busy);
    EXPECT_EQ(view.steps, (std::vector<int>{4, 5}));
    EXPECT_EQ(view.tags, (std::vector<std::string>{"x"}));
    // 255 is the top of the uint8_t range; the OutOfRange case below covers 256.
    EXPECT_EQ(view.small, 255);
}

// A template is a pattern to copy from, so reading one must not put anything into the active scene
// or leave any part of it active.
TEST_F(ObjectReaderTest, TemplateIsDetachedAndInactive) {
    auto read = Engine::ReadTemplate(viewTemplate, "inline.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    GameObject& root = *read.value;
    EXPECT_FALSE(root.InScene());
    EXPECT_FALSE(root.ActiveInHierarchy());
    // A child two levels down is inactive as well.
    EXPECT_FALSE(root.GetTransform().Find("Panel/Button")->Owner().ActiveInHierarchy());
    EXPECT_TRUE(world().ActiveScene().RootObjects().empty());
}

// References inside a template must be remapped when it is copied. If they were carried over as
// they are, the copy's view would point at the template's button and panel.
TEST_F(ObjectReaderTest, InstantiatedCopyPointsIntoItself) {
    auto read = Engine::ReadTemplate(viewTemplate, "inline.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    GameObject& copy = world().Instantiate(*read.value);
    Step();
    const TestView& view = *copy.GetComponent<TestView>();
    GameObject& copiedPanel = copy.GetTransform().Find("Panel")->Owner();
    // The expected component is looked up from the copy's own panel, so a reference still aimed at
    // the template would compare unequal.
    EXPECT_EQ(view.button.Get(), copiedPanel.GetTransform().Find("Button")->Owner().GetComponent<TestButton>());
    EXPECT_EQ(view.root.Get(), &copy);
    ASSERT_EQ(view.items.size(), 1u);
    EXPECT_EQ(view.items[0].Get(), &copiedPanel);
    // The template itself is inactive, yet its copy has to come out active.
    EXPECT_TRUE(copy.ActiveInHierarchy());
}

// The first root names "Hud/Go", which lies under the second root. Paths in a scene therefore
// start with a root's name, and resolving them has to wait until the later root has been built.
TEST_F(ObjectReaderTest, SceneRootsReferToEachOther) {
    auto read = Engine::ReadScene(R"({ "roots": [
        { "name": "Ui", "components": [{ "type": "TestView", "fields": { "button": "Hud/Go" } }] },
        { "name": "Hud", "children": [{ "name": "Go", "components": [{ "type": "TestButton" }] }] } ] })",
                                  "scene.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.value.size(), 2u);
    // Roots come back in the order of the text, so index 0 is "Ui" and index 1 is "Hud".
    EXPECT_EQ(read.value[0]->GetComponent<TestView>()->button.Get(),
              read.value[1]->GetTransform().Find("Go")->Owner().GetComponent<TestButton>());
}

// One row of the table: the text to read and the fragments its error has to contain. Fragments are
// used instead of the full message, so a case pins the place and the reason but not the wording
// between them.
struct BadCase {
    const char* name;
    const char* json;
    std::vector<const char*> expected;  // each appears in the error
    // GoogleTest finds this by argument lookup and prints the case name in its output; without it
    // the struct would be dumped as raw bytes.
    friend void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }
};

class ObjectReaderBadContent : public ObjectReaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ObjectReaderBadContent, FailsWithClearError) {
    auto read = Engine::ReadTemplate(GetParam().json, "bad.json");
    ASSERT_FALSE(read.Ok());
    // A failed read hands back no partly built tree.
    EXPECT_EQ(read.value, nullptr);
    EXPECT_THAT(read.error, HasSubstr("bad.json: "));
    for (const char* text : GetParam().expected) EXPECT_THAT(read.error, HasSubstr(text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectReaderBadContent,
    ::testing::Values(
        BadCase{"Malformed", "{\n  \"name\": \"R\",\n  \"children\": [,]\n}", {"line 3", "malformed JSON"}},
        BadCase{"MissingName", R"({ "children": [] })", {"missing \"name\""}},
        BadCase{"UnknownKey", R"({ "name": "R", "compnents": [] })", {"object 'R'", "unknown key 'compnents'"}},
        BadCase{"UnknownComponent",
                R"({ "name": "R", "children": [{ "name": "C", "components": [{ "type": "Nope" }] }] })",
                {"object 'R/C'", "component 'Nope'", "unknown component type"}},
        BadCase{"UnknownField",
                R"({ "name": "R", "components": [{ "type": "TestButton", "fields": { "captoin": "x" } }] })",
                {"unknown field 'captoin'"}},
        BadCase{"WrongKind",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "speed": "fast" } }] })",
                {"component 'TestView', field 'speed'", "expected a number, found a string"}},
        BadCase{"FractionForInteger",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "count": 1.5 } }] })",
                {"field 'count'", "expected an integer"}},
        BadCase{"OutOfRange",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "small": 256 } }] })",
                {"field 'small'", "out of range"}},
        BadCase{"ListElement",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "steps": [1, "two"] } }] })",
                {"field 'steps'[1]", "expected an integer"}},
        BadCase{"UnknownEnumValue",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "mode": "Asleep" } }] })",
                {"unknown value 'Asleep'", "Idle, Busy"}},
        BadCase{"BadColour",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "tint": "#12" } }] })",
                {"field 'tint'", "colour"}},
        BadCase{"NoObjectAtPath",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "root": "R/Missing" } }] })",
                {"field 'root'", "no object at path 'R/Missing'"}},
        BadCase{"NoComponentAtPath",
                R"({ "name": "R", "components": [{ "type": "TestView", "fields": { "button": "R" } }] })",
                {"field 'button'", "has no Testing::TestButton component"}},
        BadCase{"ChildNotObject", R"({ "name": "R", "children": [3] })", {"a child of 'R'", "expected an object"}}),
    [](const ::testing::TestParamInfo<BadCase>& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace Testing
