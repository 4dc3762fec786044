#pragma once
// One posed instance of a SkeletonData: bones with their current local pose and world transform,
// slots with their current attachment and colour, and the active skin. Copyable: a copy shares
// the definition and keeps its own pose.
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonMesh.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

struct Bone {
    const BoneData* data = nullptr;
    Vec2 position;
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};
    Affine world;  // bone space to skeleton space, set by UpdateWorldTransform

    Vec2 WorldPosition() const { return {world.tx, world.ty}; }
    float WorldRotation() const;  // degrees
};

struct Slot {
    const SlotData* data = nullptr;
    const Attachment* attachment = nullptr;  // null: the slot shows nothing
    Color color;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }
    std::vector<Bone>& Bones() { return _bones; }
    const std::vector<Bone>& Bones() const { return _bones; }
    std::vector<Slot>& Slots() { return _slots; }
    const std::vector<Slot>& Slots() const { return _slots; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    const Skin& CurrentSkin() const { return *_skin; }
    // Switches skin; each slot's attachment is looked up again by name in the new skin. Throws
    // SkeletonError, changing nothing, when the skeleton has no such skin.
    void SetSkin(std::string_view name);
    // The named attachment of a slot in the current skin, else in the default skin; null when
    // neither has it or the name is empty.
    const Attachment* GetAttachment(int slot, std::string_view name) const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Recomputes every bone's world transform from the local poses; call after posing.
    void UpdateWorldTransform();

    // Every shown attachment, back to front, mapped into world space by `toWorld`.
    void BuildMesh(const Affine& toWorld, SkeletonMesh& mesh) const;
    // The box around every shown attachment; a zero box at the origin of `toWorld` when none shows.
    Bounds ComputeBounds(const Affine& toWorld) const;
    // A box that holds the current pose, from each shown attachment's box placed by its bone: a few
    // operations a slot instead of one a vertex. Nothing when an attachment's box is unknown.
    std::optional<Bounds> CullBounds(const Affine& toWorld) const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    const Skin* _skin = nullptr;
};

}  // namespace Engine
