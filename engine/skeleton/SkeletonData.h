#pragma once
// The shared, immutable definition of a skeleton: bones, slots, skins and animations, as loaded
// from a skeleton file (FORMAT.md). Every Skeleton instance of a character points at one of these.
#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// A request the skeleton cannot serve: an animation or skin it lacks.
class SkeletonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BoneData {
    std::string name;
    int parent = -1;     // index of the parent bone, always lower than this bone's; -1 for a root
    Vec2 position;       // world units, in the parent's space
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty for none
    Color color;             // tints the attachment
};

struct Skin {
    std::string name;
    // One map per slot, by slot index: attachment name to attachment.
    std::vector<std::map<std::string, Attachment, std::less<>>> attachments;

    const Attachment* Find(int slot, std::string_view attachment) const;
};

// Name to the first index with it, caught up with its list at each lookup (the lists only grow, and
// only while the skeleton loads), so that loading a skeleton of many bones stays linear.
class NameIndex {
public:
    template <class T>
    int Find(const std::vector<T>& items, std::string_view name) const {
        for (; _indexed < items.size(); ++_indexed) _indices.emplace(items[_indexed].name, static_cast<int>(_indexed));
        auto it = _indices.find(name);
        return it == _indices.end() ? -1 : it->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    mutable std::unordered_map<std::string, int, Hash, std::equal_to<>> _indices;
    mutable size_t _indexed = 0;
};

struct SkeletonData {
    std::string name;             // the file it came from, for messages
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in setup draw order, back to front
    std::vector<Skin> skins;      // skins[0] is "default"
    std::vector<Animation> animations;
    NameIndex boneNames, slotNames;  // behind FindBone and FindSlot

    const Skin& DefaultSkin() const { return skins.front(); }
    int FindBone(std::string_view name) const;  // -1 when absent
    int FindSlot(std::string_view name) const;  // -1 when absent
    const Skin* FindSkin(std::string_view name) const;
    // Throws SkeletonError naming the animation and the skeleton when it has no such animation.
    const Animation& GetAnimation(std::string_view name) const;
};

}  // namespace Engine
