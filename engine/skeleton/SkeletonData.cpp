/*
 * Finds the parts of a loaded skeleton by name. Bones and slots go through a NameIndex, while
 * skins and animations are scanned from the front; either way the first of equal names wins. A
 * missing bone, slot or skin comes back as -1 or null, but a missing animation throws.
 */
#include "engine/skeleton/SkeletonData.h"

#include <fmt/core.h>

#include <algorithm>

namespace Engine {

namespace {

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

}  // namespace

const Attachment* Skin::Find(int slot, std::string_view attachment) const {
    if (slot < 0 || static_cast<size_t>(slot) >= attachments.size()) return nullptr;
    const auto& bySlot = attachments[static_cast<size_t>(slot)];
    auto it = bySlot.find(attachment);
    return it == bySlot.end() ? nullptr : &it->second;
}

int SkeletonData::FindBone(std::string_view boneName) const { return boneNames.Find(bones, boneName); }

int SkeletonData::FindSlot(std::string_view slotName) const { return slotNames.Find(slots, slotName); }

const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
    int index = IndexByName(skins, skinName);
    // Points into the skins vector, so it holds only until that vector grows or is replaced.
    return index < 0 ? nullptr : &skins[static_cast<size_t>(index)];
}

const Animation& SkeletonData::GetAnimation(std::string_view animationName) const {
    int index = IndexByName(animations, animationName);
    if (index < 0)
        throw SkeletonError(fmt::format("Animation not found: \"{0}\" in skeleton \"{1}\"", animationName, name));
    return animations[static_cast<size_t>(index)];
}

}  // namespace Engine
