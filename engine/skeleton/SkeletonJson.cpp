/*
 * Turns skeleton JSON into a SkeletonData by walking the parsed tree once, section by section. The
 * readers take a Node, a JSON value with its key path, and throw BadData through Node::Fail at the
 * first problem; ParseSkeletonJson catches that and hands back a logged message. Read fixes the
 * order of the sections, because later ones look up names that earlier ones stored: slots need
 * bones, skins need slots, and animations need all three. When a reader throws, the half-filled
 * data is dropped, so the caller gets a complete skeleton or none.
 */
#include "engine/skeleton/SkeletonJson.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Bad content, with the key path at fault; turned into the load result's message at the top.
class BadData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value and the key path that leads to it ("skins.red.hat.width"), for messages.
struct Node {
    // A reference, so the parsed document must outlive its Nodes. Missing() returns a static null
    // for the same reason.
    const Json& json;
    std::string path;

    [[noreturn]] void Fail(std::string_view problem) const {
        throw BadData(fmt::format("{0}: {1}", path.empty() ? "top level" : path, problem));
    }
    // On a value that is not an object, the library's find gives end(), so this returns null
    // instead of throwing.
    const Json* Find(const char* key) const {
        auto it = json.find(key);
        return it == json.end() ? nullptr : &*it;
    }
    // A missing member or element reads as null, so the check that follows names its path.
    Node Child(const char* key) const {
        const Json* found = Find(key);
        // The root's path is empty, so its members start without a dot: "skins", then "skins.red".
        return {found ? *found : Missing(), path.empty() ? key : path + "." + key};
    }
    Node Child(const std::string& key) const { return Child(key.c_str()); }
    Node Element(size_t index) const {
        const bool present = json.is_array() && index < json.size();
        return {present ? json[index] : Missing(), fmt::format("{0}[{1}]", path, index)};
    }
    static const Json& Missing() {
        static const Json null;
        return null;
    }
};

void RequireObject(const Node& node) {
    if (!node.json.is_object()) node.Fail("expected an object");
}

void RequireArray(const Node& node) {
    if (!node.json.is_array()) node.Fail("expected an array");
}

// Passes each element with its index in the path, such as "bones[2]", so a failure inside fn
// points at the right entry.
template <class F>
void ForEachElement(const Node& array, F&& fn) {
    RequireArray(array);
    for (size_t i = 0; i < array.json.size(); ++i) fn(array.Element(i));
}

// Calls fn(key, child) for each member of an optional object member of `parent`.
template <class F>
void ForEachMember(const Node& parent, const char* key, F&& fn) {
    // Only an absent key is skipped. One that is present but null goes on and fails as not being
    // an object.
    if (!parent.Find(key)) return;
    Node object = parent.Child(key);
    RequireObject(object);
    // nlohmann::json keeps object members sorted by key, so skins, animations and timelines arrive
    // in name order, not in file order.
    for (const auto& item : object.json.items()) fn(item.key(), object.Child(item.key()));
}

float Number(const Node& object, const char* key, float fallback) {
    if (!object.Find(key)) return fallback;
    Node value = object.Child(key);
    if (!value.json.is_number()) value.Fail("expected a number");
    auto number = value.json.get<float>();
    // A value such as 1e39 fits the parser's double but not a float, where it would become
    // infinite and spread through every transform built on it.
    if (!std::isfinite(number)) value.Fail("the number is out of range");
    return number;
}

float NonNegative(const Node& object, const char* key, float fallback) {
    float number = Number(object, key, fallback);
    if (number < 0) object.Child(key).Fail("must not be negative");
    return number;
}

float RequiredNonNegative(const Node& object, const char* key) {
    // Checked first, so the fallback of 0 passed below is never the result.
    if (!object.Find(key)) object.Fail(fmt::format("missing \"{0}\"", key));
    return NonNegative(object, key, 0);
}

int Integer(const Node& object, const char* key, int fallback, int low, int high) {
    if (!object.Find(key)) return fallback;
    Node value = object.Child(key);
    // Refuses 4.0 as well as 4.5: the parser stores anything written with a decimal point as a
    // floating-point number.
    if (!value.json.is_number_integer()) value.Fail("expected a whole number");
    // Read as 64 bits so that the range check sees the real value. As an int, 4294967297 could
    // wrap to 1 and pass.
    auto number = value.json.get<int64_t>();
    if (number < low || number > high) value.Fail(fmt::format("must be between {0} and {1}", low, high));
    return static_cast<int>(number);
}

int RequiredInteger(const Node& object, const char* key, int low, int high) {
    if (!object.Find(key)) object.Fail(fmt::format("missing \"{0}\"", key));
    return Integer(object, key, low, low, high);
}

// Empty strings are refused, which leaves the empty string free to mean "none" in the loaded data.
std::string String(const Node& object, const char* key) {
    if (!object.Find(key)) object.Fail(fmt::format("missing \"{0}\"", key));
    Node value = object.Child(key);
    if (!value.json.is_string() || value.json.get_ref<const std::string&>().empty())
        value.Fail("expected a non-empty string");
    return value.json.get<std::string>();
}

// An optional attachment name: a string, or null (or absent) for none.
std::string AttachmentName(const Node& object, const char* key) {
    const Json* value = object.Find(key);
    // Absent and null both become the empty string. An empty string written in the file goes on to
    // String and fails there.
    if (!value || value->is_null()) return {};
    return String(object, key);
}

// "rrggbb" or "rrggbbaa", with or without a leading '#' as colours elsewhere in content files.
Color ParseColor(const Node& value) {
    std::string_view text = value.json.is_string() ? std::string_view(value.json.get_ref<const std::string&>()) : "";
    if (text.starts_with('#')) text.remove_prefix(1);
    uint32_t rgba = 0;
    // The parse has to end exactly at the end of the text: "12345g" stops at the g and is refused.
    // For an unsigned value from_chars takes neither a sign nor a 0x prefix.
    bool valid = (text.size() == 6 || text.size() == 8) &&
                 std::from_chars(text.data(), text.data() + text.size(), rgba, 16).ptr == text.data() + text.size();
    if (!valid) value.Fail("expected a colour as \"rrggbb\" or \"rrggbbaa\" hex digits");
    // Six digits get an opaque alpha, so both forms are laid out as rrggbbaa. "ff8000" becomes
    // 0xff8000ff; channel(24) then gives 255/255 = 1, channel(16) gives 128/255, about 0.5,
    // channel(8) gives 0 and channel(0) gives 1.
    if (text.size() == 6) rgba = rgba << 8 | 0xff;
    auto channel = [&](int shift) { return static_cast<float>(rgba >> shift & 0xff) / 255.0f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

Color OptionalColor(const Node& object, const char* key) {
    return object.Find(key) ? ParseColor(object.Child(key)) : Color::White();
}

Vec2 Pair(const Node& value) {
    if (!value.json.is_array() || value.json.size() != 2 || !value.json[0].is_number() || !value.json[1].is_number())
        value.Fail("expected a pair of numbers [x, y]");
    Vec2 pair{value.json[0].get<float>(), value.json[1].get<float>()};
    if (!std::isfinite(pair.x) || !std::isfinite(pair.y)) value.Fail("the number is out of range");
    return pair;
}

// ---- bones and slots

void ReadBones(const Node& root, SkeletonData& data) {
    // The key is required, though an empty list passes. "slots", by contrast, may be left out.
    if (!root.Find("bones")) root.Fail("missing \"bones\"");
    ForEachElement(root.Child("bones"), [&](const Node& node) {
        RequireObject(node);
        BoneData bone;
        bone.name = String(node, "name");
        // Names have to be unique because parents, slots and timelines refer to bones by name, and
        // a lookup only ever finds the first.
        if (data.FindBone(bone.name) >= 0)
            node.Child("name").Fail(fmt::format("a second bone named \"{0}\"", bone.name));
        if (node.Find("parent")) {
            std::string parent = String(node, "parent");
            // Looked up before this bone is added, so a bone cannot name itself or a later one.
            // That keeps each parent's index below its child's and rules out cycles: in root, arm,
            // hand, the hand gets parent 1 and is then stored at index 2.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0)
                node.Child("parent").Fail(fmt::format("no bone \"{0}\" is listed before this one", parent));
        }
        bone.position = {Number(node, "x", 0), Number(node, "y", 0)};
        bone.rotation = Number(node, "rotation", 0);
        bone.scale = {Number(node, "scaleX", 1), Number(node, "scaleY", 1)};
        data.bones.push_back(std::move(bone));
    });
}

void ReadSlots(const Node& root, SkeletonData& data) {
    if (!root.Find("slots")) return;
    ForEachElement(root.Child("slots"), [&](const Node& node) {
        RequireObject(node);
        SlotData slot;
        slot.name = String(node, "name");
        if (data.FindSlot(slot.name) >= 0)
            node.Child("name").Fail(fmt::format("a second slot named \"{0}\"", slot.name));
        std::string bone = String(node, "bone");
        slot.bone = data.FindBone(bone);
        if (slot.bone < 0) node.Child("bone").Fail(fmt::format("no bone named \"{0}\"", bone));
        // Stored unchecked, since the skins are not read yet; CheckSetupAttachments verifies the
        // name once they are.
        slot.attachment = AttachmentName(node, "attachment");
        slot.color = OptionalColor(node, "color");
        data.slots.push_back(std::move(slot));
    });
}

// ---- textures and attachments

struct TextureInfo {
    std::string file;
    int width = 0, height = 0;  // pixels
};
using Textures = std::map<std::string, TextureInfo, std::less<>>;

Textures ReadTextures(const Node& root) {
    Textures textures;
    ForEachMember(root, "textures", [&](const std::string& name, const Node& node) {
        RequireObject(node);
        // The lower limit of 1 matters to ReadRegion, which divides by these sizes.
        textures[name] = {String(node, "file"), RequiredInteger(node, "width", 1, 1 << 16),
                          RequiredInteger(node, "height", 1, 1 << 16)};
    });
    return textures;
}

AttachmentKind ReadKind(const Node& node) {
    static const std::map<std::string, AttachmentKind, std::less<>> kinds = {
        {"rectangle", AttachmentKind::Rectangle},
        {"roundedRectangle", AttachmentKind::RoundedRectangle},
        {"ellipse", AttachmentKind::Ellipse},
        {"polygon", AttachmentKind::Polygon},
        {"region", AttachmentKind::Region}};
    std::string type = String(node, "type");
    auto it = kinds.find(type);
    if (it == kinds.end())
        node.Child("type").Fail(fmt::format(
            "unknown attachment type \"{0}\"; expected rectangle, roundedRectangle, ellipse, polygon or region", type));
    return it->second;
}

void ReadPolygon(const Node& node, AttachmentShape& shape) {
    // Only the form of the points is checked here. Whether they make a usable outline is decided
    // by Tessellate in ReadAttachment.
    if (!node.Find("vertices")) node.Fail("missing \"vertices\"");
    ForEachElement(node.Child("vertices"), [&](const Node& point) { shape.points.push_back(Pair(point)); });
}

// The rect [x, y, width, height] in pixels, as texture coordinates.
void ReadRegion(const Node& node, const Textures& textures, AttachmentShape& shape, Attachment& attachment) {
    std::string name = String(node, "texture");
    auto texture = textures.find(name);
    if (texture == textures.end())
        node.Child("texture").Fail(fmt::format("no texture named \"{0}\" in \"textures\"", name));
    // Keeps the file and not the name used in "textures", because that map is gone once ReadSkins
    // returns.
    attachment.texture = texture->second.file;
    if (!node.Find("rect")) node.Fail("missing \"rect\"");
    Node rect = node.Child("rect");
    const Json& r = rect.json;
    if (!r.is_array() || r.size() != 4 || !std::all_of(r.begin(), r.end(), [](const Json& v) { return v.is_number(); }))
        rect.Fail("expected [x, y, width, height] in pixels");
    float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
    auto tw = static_cast<float>(texture->second.width), th = static_cast<float>(texture->second.height);
    // A rect may touch the texture's far edges but not cross them, and it must have some area.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > tw || y + h > th)
        rect.Fail(fmt::format("the rect lies outside the {0}x{1} texture \"{2}\"", texture->second.width,
                              texture->second.height, name));
    // In a 256x128 texture the rect [64, 32, 128, 64] gives uvMin (64/256, 32/128) = (0.25, 0.25)
    // and uvMax (192/256, 96/128) = (0.75, 0.75).
    shape.uvMin = {x / tw, y / th};
    shape.uvMax = {(x + w) / tw, (y + h) / th};
}

// Collects the content's values in a temporary AttachmentShape, and then has Tessellate fill the
// attachment from it. Only what the readers set directly, the name, colour and texture, bypasses
// the shape.
Attachment ReadAttachment(const std::string& name, const Node& node, const Textures& textures) {
    RequireObject(node);
    Attachment attachment;
    attachment.name = name;
    attachment.color = OptionalColor(node, "color");
    AttachmentShape shape;
    shape.kind = ReadKind(node);
    shape.offset = {Number(node, "x", 0), Number(node, "y", 0)};
    shape.rotation = Number(node, "rotation", 0);
    // A polygon gets its size from its vertices; the other kinds must state one. For a region this
    // width and height are separate from the pixel size of its rect.
    if (shape.kind == AttachmentKind::Polygon) {
        ReadPolygon(node, shape);
    } else {
        shape.width = RequiredNonNegative(node, "width");
        shape.height = RequiredNonNegative(node, "height");
    }
    if (shape.kind == AttachmentKind::RoundedRectangle) {
        shape.cornerRadius = RequiredNonNegative(node, "radius");
        shape.segments = Integer(node, "segments", 4, 1, 64);
    }
    // Three segments are the fewest that can enclose an area.
    if (shape.kind == AttachmentKind::Ellipse) shape.segments = Integer(node, "segments", 32, 3, 256);
    if (shape.kind == AttachmentKind::Region) ReadRegion(node, textures, shape, attachment);
    // Runs last because it needs the finished shape, including the texture coordinates of a
    // region.
    if (!Tessellate(shape, attachment))
        node.Child("vertices").Fail("not a simple outline: fewer than 3 corners, no area, or crossing edges");
    return attachment;
}

Skin ReadSkin(const std::string& name, const Node& node, const Textures& textures, const SkeletonData& data) {
    RequireObject(node);
    // One map for each slot, even those this skin leaves empty, so that Skin::Find can index by
    // slot. The slots must therefore be complete before any skin is read.
    Skin skin{name, std::vector<std::map<std::string, Attachment, std::less<>>>(data.slots.size())};
    for (const auto& item : node.json.items()) {
        const std::string& slotName = item.key();
        Node slotNode = node.Child(slotName);
        int slot = data.FindSlot(slotName);
        // An unknown slot name is an error, since there would be no index to store its attachments
        // under.
        if (slot < 0) slotNode.Fail(fmt::format("no slot named \"{0}\"", slotName));
        ForEachMember(node, slotName.c_str(), [&](const std::string& attachmentName, const Node& attachmentNode) {
            skin.attachments[static_cast<size_t>(slot)][attachmentName] =
                ReadAttachment(attachmentName, attachmentNode, textures);
        });
    }
    return skin;
}

void ReadSkins(const Node& root, SkeletonData& data) {
    Textures textures = ReadTextures(root);
    // The default skin goes in before the file's skins, so DefaultSkin() has something to return
    // even when the file defines none.
    data.skins.push_back({"default", std::vector<std::map<std::string, Attachment, std::less<>>>(data.slots.size())});
    ForEachMember(root, "skins", [&](const std::string& name, const Node& node) {
        Skin skin = ReadSkin(name, node, textures, data);
        // Replaces the placeholder instead of appending, which keeps "default" at index 0 whatever
        // the order. With "blue" and "default", blue is added at index 1 first and default then
        // fills index 0.
        if (name == "default")
            data.skins.front() = std::move(skin);
        else
            data.skins.push_back(std::move(skin));
    });
}

// Asks all skins and not just the default, since an attachment may exist only in a skin chosen
// later. The answer is complete only after ReadSkins has finished.
bool AnySkinHas(const SkeletonData& data, int slot, const std::string& attachment) {
    return std::any_of(data.skins.begin(), data.skins.end(),
                       [&](const Skin& skin) { return skin.Find(slot, attachment); });
}

// A name no skin defines is a typo, not a hidden slot; catch it while the file is at hand.
void CheckAttachmentName(const Node& at, const SkeletonData& data, int slot, const std::string& attachment) {
    // An empty name means that nothing is shown, so there is nothing to look up.
    if (!attachment.empty() && !AnySkinHas(data, slot, attachment))
        at.Fail(fmt::format("no skin has an attachment \"{0}\" for slot \"{1}\"", attachment,
                            data.slots[static_cast<size_t>(slot)].name));
}

void CheckSetupAttachments(const Node& root, const SkeletonData& data) {
    // ReadSlots stores one slot per array element, so index i is the same slot in the data and in
    // the file, and the message can say "slots[2].attachment". Without a "slots" key the loop does
    // not run.
    for (size_t i = 0; i < data.slots.size(); ++i)
        CheckAttachmentName(root.Child("slots").Element(i).Child("attachment"), data, static_cast<int>(i),
                            data.slots[i].attachment);
}

// ---- animations

Curve ReadCurve(const Node& key) {
    if (!key.Find("curve")) return Curve::Linear;
    std::string curve = String(key, "curve");
    if (curve == "linear") return Curve::Linear;
    if (curve == "stepped") return Curve::Stepped;
    // Fail never returns, so no value is needed after it.
    key.Child("curve").Fail(fmt::format("unknown curve \"{0}\"; expected linear or stepped", curve));
}

// Reads one timeline's keys, leaving the value to readValue, which gets the whole key object and
// picks its own members. An empty array gives a timeline without keys.
template <class T, class ReadValue>
Keyframes<T> ReadKeys(const Node& array, ReadValue&& readValue) {
    Keyframes<T> keys;
    ForEachElement(array, [&](const Node& key) {
        RequireObject(key);
        float time = NonNegative(key, "time", 0);
        // Times must strictly increase, so neighbouring keys are always some time apart: 0, 0.5,
        // 0.5 fails at the third key. A missing time reads as 0, which only the first key can use.
        if (!keys.empty() && time <= keys.back().time)
            key.Child("time").Fail("keys must be in increasing time order");
        keys.push_back({time, readValue(key), ReadCurve(key)});
    });
    return keys;
}

BoneTimeline ReadBoneTimeline(int bone, const Node& node) {
    RequireObject(node);
    BoneTimeline timeline;
    timeline.bone = bone;
    // Walks the members that are there instead of asking for the known ones, so a misspelt kind
    // fails rather than being ignored.
    for (const auto& item : node.json.items()) {
        const std::string& kind = item.key();
        Node keys = node.Child(kind);
        if (kind == "rotate")
            timeline.rotate = ReadKeys<float>(keys, [](const Node& k) { return Number(k, "value", 0); });
        else if (kind == "translate")
            timeline.translate = ReadKeys<Vec2>(keys, [](const Node& k) {
                return Vec2{Number(k, "x", 0), Number(k, "y", 0)};
            });
        else if (kind == "scale")
            timeline.scale = ReadKeys<Vec2>(keys, [](const Node& k) {
                // An axis left out of a scale key is 1, which leaves the size alone; in a
                // translate key it is 0.
                return Vec2{Number(k, "x", 1), Number(k, "y", 1)};
            });
        else
            keys.Fail(fmt::format("unknown bone timeline \"{0}\"; expected rotate, translate or scale", kind));
    }
    return timeline;
}

SlotTimeline ReadSlotTimeline(int slot, const Node& node, const SkeletonData& data) {
    RequireObject(node);
    SlotTimeline timeline;
    timeline.slot = slot;
    for (const auto& item : node.json.items()) {
        const std::string& kind = item.key();
        Node keys = node.Child(kind);
        if (kind == "attachment")
            timeline.attachment = ReadKeys<std::string>(keys, [&](const Node& k) {
                // AttachmentName would take an absent name as none, so a forgotten key would hide
                // the slot. Hiding has to be written out as null.
                if (!k.Find("name")) k.Fail("missing \"name\" (null hides the slot)");
                std::string name = AttachmentName(k, "name");
                // Needs the skins, which is why the animations are read after them.
                CheckAttachmentName(k.Child("name"), data, slot, name);
                return name;
            });
        else if (kind == "color")
            timeline.color = ReadKeys<Color>(keys, [](const Node& k) {
                if (!k.Find("color")) k.Fail("missing \"color\"");
                return ParseColor(k.Child("color"));
            });
        else
            keys.Fail(fmt::format("unknown slot timeline \"{0}\"; expected attachment or color", kind));
    }
    return timeline;
}

template <class T>
void Extend(float& duration, const Keyframes<T>& keys) {
    // The last key is the latest, as ReadKeys enforces the order. An empty list has no back() to
    // ask.
    if (!keys.empty()) duration = std::max(duration, keys.back().time);
}

// The animation lasts until the latest key of any timeline: with rotate keys up to 0.8 and colour
// keys up to 1.2 it is 1.2. Without keys it is 0.
float Duration(const Animation& animation) {
    float duration = 0;
    for (const BoneTimeline& t : animation.bones) {
        Extend(duration, t.rotate);
        Extend(duration, t.translate);
        Extend(duration, t.scale);
    }
    for (const SlotTimeline& t : animation.slots) {
        Extend(duration, t.attachment);
        Extend(duration, t.color);
    }
    return duration;
}

Animation ReadAnimation(const std::string& name, const Node& node, const SkeletonData& data) {
    RequireObject(node);
    Animation animation;
    animation.name = name;
    ForEachMember(node, "bones", [&](const std::string& boneName, const Node& timeline) {
        int bone = data.FindBone(boneName);
        if (bone < 0) timeline.Fail(fmt::format("no bone named \"{0}\"", boneName));
        // Timelines are stored in order of bone name, not bone index; the index inside each tells
        // which bone it moves.
        animation.bones.push_back(ReadBoneTimeline(bone, timeline));
    });
    ForEachMember(node, "slots", [&](const std::string& slotName, const Node& timeline) {
        int slot = data.FindSlot(slotName);
        if (slot < 0) timeline.Fail(fmt::format("no slot named \"{0}\"", slotName));
        animation.slots.push_back(ReadSlotTimeline(slot, timeline, data));
    });
    animation.duration = Duration(animation);
    return animation;
}

void ReadAnimations(const Node& root, SkeletonData& data) {
    ForEachMember(root, "animations", [&](const std::string& name, const Node& node) {
        data.animations.push_back(ReadAnimation(name, node, data));
    });
}

std::shared_ptr<SkeletonData> Read(const Json& json, std::string name) {
    Node root{json, ""};
    RequireObject(root);
    auto data = std::make_shared<SkeletonData>();
    data->name = std::move(name);
    ReadBones(root, *data);
    ReadSlots(root, *data);
    ReadSkins(root, *data);
    // Has to wait for ReadSkins, and reports at the slot entry where the name was written.
    CheckSetupAttachments(root, *data);
    ReadAnimations(root, *data);
    return data;
}

// Logs first, because the move into the result gives the string away.
SkeletonLoadResult Failure(std::string message) {
    Log::Error(message);
    return {nullptr, std::move(message)};
}

}  // namespace

// Parsing and reading have separate try blocks, so that a syntax error is reported as invalid JSON
// and a content error by its key path.
SkeletonLoadResult ParseSkeletonJson(std::string_view text, std::string sourceName) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {  // a parse error, or a number out of range
        // The library's message starts with its exception id; the reader needs the rest.
        std::string_view what = error.what();
        // Cuts a prefix of the form "[json.exception.parse_error.101] ". Without the "] " the
        // message stays whole.
        if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
        return Failure(fmt::format("{0}: not valid JSON: {1}", sourceName, what));
    }
    try {
        // Copies sourceName instead of moving it, since the handlers below still need it for their
        // messages.
        return {Read(json, sourceName), {}};
    } catch (const BadData& error) {
        return Failure(fmt::format("{0}: {1}", sourceName, error.what()));
    } catch (const Json::exception& error) {
        // A shape the checks above did not foresee: still bad content, never a crash.
        return Failure(fmt::format("{0}: {1}", sourceName, error.what()));
    }
}

SkeletonLoadResult LoadSkeletonFile(const std::filesystem::path& path) {
    // Binary mode leaves line endings untouched, so positions in parse errors count the file's
    // real bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failure(fmt::format("{0}: cannot open the skeleton file", path.string()));
    std::ostringstream text;
    // An empty file adds no characters and only sets the stream's fail bit; the empty text is then
    // reported as invalid JSON.
    text << file.rdbuf();
    return ParseSkeletonJson(text.str(), path.string());
}

}  // namespace Engine
