/*
 * Checks how skeleton JSON is turned into skeleton data, and how it is refused. The bulk is a
 * table of broken documents, each paired with the message that must name the source, the path to
 * the offending key and the reason. Two helpers keep the table short by wrapping a single
 * attachment or a single animation in an otherwise valid skeleton, so the fragment under test is
 * what fails. The remaining tests read a small valid document field by field and try a file that
 * does not exist.
 */
#include "engine/skeleton/SkeletonJson.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/engine/skeleton/SkeletonTestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using Testing::OneSlot;

namespace {

// A one-slot skeleton whose only animation, "walk", is `walk` (a JSON object).
std::string Animated(const std::string& walk) {
    // The fragment is pasted in unchecked, so its braces must balance or the case would fail as
    // invalid JSON instead. Cases refer to the bone "root", the slot "s" and the attachment "a"
    // set up here.
    return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
               "skins": {"default": {"s": {"a": {"type": "rectangle", "width": 1, "height": 1}}}},
               "animations": {"walk": )" +
           walk + "}}";
}

// One broken document and the error it must produce. The strings are owned, since many are put
// together at run time by the wrapping helpers.
struct BadCase {
    std::string json;
    std::string message;  // the whole message after "inline.json: "
};

// GoogleTest finds this overload by argument lookup, so it has to stay in the same namespace as
// BadCase. It labels a failing case with its expected message, which is shorter than the JSON.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.message; }

class BadSkeletonJsonTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadSkeletonJsonTest, FailsWithAMessageNamingTheFileAndKey) {
    // Has to exist before the parse, because it collects what is logged while it is alive.
    LogCapture log;
    auto result = ParseSkeletonJson(GetParam().json, "inline.json");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.data, nullptr);
    // A prefix match: further detail after the expected words does not fail the case.
    EXPECT_THAT(result.error, testing::StartsWith("inline.json: " + GetParam().message));
    // The caller gets the error in the result and the log gets the same text, exactly once and at
    // error level.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text, result.error);
}

const char* const kRect = R"({"type": "rectangle", "width": 1, "height": 1})";

// The cases go from the document as a whole through bones, slots, skins and textures to
// animations. Some turn on a number: 1e39 is valid JSON but exceeds the largest float, about
// 3.4e38; the rect [90, 0, 20, 10] ends at x = 110 in a texture 100 wide; and a key at 0.5 may not
// follow one at 1. The first polygon crosses itself and the second has only two points, yet both
// get the same message. A parent must be listed before its child, so "b" is refused even though it
// appears later.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeletonJsonTest,
    testing::Values(
        BadCase{"{\"bones\": [", "not valid JSON"}, BadCase{"[]", "top level: expected an object"},
        BadCase{"{}", "top level: missing \"bones\""}, BadCase{R"({"bones": {}})", "bones: expected an array"},
        BadCase{R"({"bones": [{}]})", "bones[0]: missing \"name\""},
        BadCase{R"({"bones": [{"name": ""}]})", "bones[0].name: expected a non-empty string"},
        BadCase{R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name: a second bone named \"a\""},
        BadCase{R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                "bones[0].parent: no bone \"b\" is listed before this one"},
        BadCase{R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: expected a number"},
        BadCase{R"({"bones": [{"name": "a", "scaleX": 1e39}]})", "bones[0].scaleX: the number is out of range"},
        BadCase{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
                "slots[0].bone: no bone named \"b\""},
        BadCase{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
                "slots[0].color: expected a colour"},
        BadCase{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "ghost"}]})",
                "slots[0].attachment: no skin has an attachment \"ghost\" for slot \"s\""},
        BadCase{R"({"bones": [{"name": "a"}], "skins": {"default": {"t": {}}}})",
                "skins.default.t: no slot named \"t\""},
        BadCase{OneSlot(R"({"type": "star"})"), "skins.default.s.a.type: unknown attachment type \"star\""},
        BadCase{OneSlot(R"({"type": "rectangle", "height": 1})"), "skins.default.s.a: missing \"width\""},
        BadCase{OneSlot(R"({"type": "ellipse", "width": 1, "height": -1})"),
                "skins.default.s.a.height: must not be negative"},
        BadCase{OneSlot(R"({"type": "ellipse", "width": 1, "height": 1, "segments": 2})"),
                "skins.default.s.a.segments: must be between 3 and 256"},
        BadCase{OneSlot(R"({"type": "roundedRectangle", "width": 1, "height": 1})"),
                "skins.default.s.a: missing \"radius\""},
        BadCase{OneSlot(R"({"type": "polygon", "vertices": [[0, 0], [1, 1], [1, 0], [0, 1]]})"),
                "skins.default.s.a.vertices: not a simple outline"},
        BadCase{OneSlot(R"({"type": "polygon", "vertices": [[0, 0], [1, 0]]})"),
                "skins.default.s.a.vertices: not a simple outline"},
        BadCase{OneSlot(R"({"type": "polygon", "vertices": [[0, 0], [1], [0, 1]]})"),
                "skins.default.s.a.vertices[1]: expected a pair of numbers"},
        BadCase{OneSlot(R"({"type": "region", "texture": "nope", "rect": [0, 0, 1, 1], "width": 1, "height": 1})"),
                "skins.default.s.a.texture: no texture named \"nope\""},
        BadCase{OneSlot(R"({"type": "region", "texture": "atlas", "rect": [90, 0, 20, 10], "width": 1, "height": 1})"),
                "skins.default.s.a.rect: the rect lies outside the 100x50 texture \"atlas\""},
        BadCase{R"({"bones": [], "textures": {"atlas": {"file": "a.png", "height": 4}}})",
                "textures.atlas: missing \"width\""},
        BadCase{Animated(R"({"bones": {"leg": {}}})"), "animations.walk.bones.leg: no bone named \"leg\""},
        BadCase{Animated(R"({"bones": {"root": {"rotation": []}}})"),
                "animations.walk.bones.root.rotation: unknown bone timeline \"rotation\""},
        BadCase{Animated(R"({"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
                "animations.walk.bones.root.rotate[1].time: keys must be in increasing time order"},
        BadCase{Animated(R"({"bones": {"root": {"rotate": [{"time": -1}]}}})"),
                "animations.walk.bones.root.rotate[0].time: must not be negative"},
        BadCase{Animated(R"({"bones": {"root": {"scale": [{"curve": "bezier"}]}}})"),
                "animations.walk.bones.root.scale[0].curve: unknown curve \"bezier\""},
        BadCase{Animated(R"({"slots": {"s": {"attachment": [{"time": 0, "name": "ghost"}]}}})"),
                "animations.walk.slots.s.attachment[0].name: no skin has an attachment \"ghost\" for slot \"s\""},
        BadCase{Animated(R"({"slots": {"s": {"color": [{"time": 0}]}}})"),
                "animations.walk.slots.s.color[0]: missing \"color\""},
        BadCase{Animated(R"({"slots": {"s": {"flash": []}}})"),
                "animations.walk.slots.s.flash: unknown slot timeline \"flash\""}));

TEST(SkeletonJsonTest, ReadsTheDocumentedExample) {
    auto result = ParseSkeletonJson(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 0.5, "rotation": -30}],
      "slots": [{"name": "hand", "bone": "arm", "attachment": null, "color": "ff8000"}],
      "skins": {"red": {"hand": {"fist": {"type": "ellipse", "width": 0.3, "height": 0.3}}}},
      "animations": {"wave": {"slots": {"hand": {"attachment": [{"time": 0, "name": "fist"}, {"time": 0.9, "name": null}]}}}}
    })",
                                    "example.json");
    ASSERT_TRUE(result) << result.error;
    const SkeletonData& data = *result.data;
    EXPECT_EQ(data.name, "example.json");
    // The parent's name has been resolved to its index in the bone list.
    EXPECT_EQ(data.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data.bones[1].rotation, -30);
    // A JSON null for the attachment is stored as an empty name.
    EXPECT_EQ(data.slots[0].attachment, "");
    // The leading # may be left out; the hex pair 80 is 128, and with no alpha digits the colour
    // is opaque.
    EXPECT_EQ(data.slots[0].color, (Color{1, 128 / 255.0f, 0, 1}));
    // The document lists only "red"; the default skin is added even when it is not given.
    ASSERT_EQ(data.skins.size(), 2u);
    EXPECT_EQ(data.DefaultSkin().name, "default");
    // Skins look attachments up by slot index and name, here slot 0, "hand".
    EXPECT_NE(data.FindSkin("red")->Find(0, "fist"), nullptr);
    // No duration is written in the document; it is the time of the last key, 0.9.
    EXPECT_FLOAT_EQ(data.GetAnimation("wave").duration, 0.9f);
}

TEST(SkeletonJsonTest, AMissingFileIsReportedWithItsPath) {
    LogCapture log;
    // A file that cannot be opened gives a failed result just as bad JSON does, so callers have
    // one way to check for both.
    auto result = LoadSkeletonFile("tests/fixtures/skeleton/absent.json");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "tests/fixtures/skeleton/absent.json: cannot open the skeleton file");
    EXPECT_TRUE(log.Contains("absent.json", LogLevel::Error));
}

}  // namespace
