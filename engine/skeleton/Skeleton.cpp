/*
 * Holds a pose and turns it into world transforms, a mesh or bounds. Local bone values are written
 * first, by the setup methods or an animation; UpdateWorldTransform then derives the bone matrices
 * that BuildMesh, ComputeBounds and CullBounds read, so those show an old pose if it is skipped.
 * The bone and slot vectors run parallel to those in the shared data, which lets one index serve
 * both. ForEachShown gives drawing and bounds the same set of attachments.
 */
#include "engine/skeleton/Skeleton.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// A 16-bit index reaches 0 to 65535, hence 65536 vertices.
constexpr size_t kMaxBatchVertices = size_t{UINT16_MAX} + 1;

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Calls fn(attachment, boneToWorld, slotColour) for every shown attachment, back to front.
template <class F>
void ForEachShown(const std::vector<Slot>& slots, const std::vector<Bone>& bones, const Affine& toWorld, F&& fn) {
    for (const Slot& slot : slots)
        if (slot.attachment)
            fn(*slot.attachment, toWorld * bones[static_cast<size_t>(slot.data->bone)].world, slot.color);
}

// The batch the attachment joins: the last one, unless the texture changes or 16-bit indices
// would overflow.
MeshBatch& BatchFor(SkeletonMesh& mesh, const Attachment& attachment) {
    // Only the last batch is considered, even if an earlier one has the same texture, because
    // joining that one would change the drawing order. Textures A, B, A give three batches.
    if (!mesh.batches.empty()) {
        MeshBatch& last = mesh.batches.back();
        if (last.texture == attachment.texture && last.vertexCount + attachment.positions.size() <= kMaxBatchVertices)
            return last;
    }
    MeshBatch& batch = mesh.batches.emplace_back();
    batch.texture = attachment.texture;
    // Batches are filled one after another, so the current ends of the shared arrays are where
    // this one starts.
    batch.firstVertex = static_cast<uint32_t>(mesh.vertices.size());
    batch.firstIndex = static_cast<uint32_t>(mesh.indices.size());
    return batch;
}

Vec2 Map(const Affine& m, Vec2 p) { return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}; }

}  // namespace

// The angle of the bone's x axis after the world transform, so parent rotations are included.
float Bone::WorldRotation() const { return std::atan2(world.b, world.a) * 57.29578f; }

// The data, skin and attachment pointers lead into the shared definition, not into this object, so
// they stay valid in a copy for as long as it holds _data.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)), _skin(&_data->DefaultSkin()) {
    _bones.resize(_data->bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) _bones[i].data = &_data->bones[i];
    _slots.resize(_data->slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) _slots[i].data = &_data->slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int index = _data->FindBone(name);
    return index < 0 ? nullptr : &_bones[static_cast<size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int index = _data->FindSlot(name);
    return index < 0 ? nullptr : &_slots[static_cast<size_t>(index)];
}

void Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = _data->FindSkin(name);
    if (!skin) throw SkeletonError(fmt::format("Skin not found: \"{0}\" in skeleton \"{1}\"", name, _data->name));
    _skin = skin;
    // A slot that shows nothing is skipped and stays hidden. One whose attachment name is in
    // neither the new skin nor the default skin becomes hidden.
    for (size_t i = 0; i < _slots.size(); ++i)
        if (Slot& slot = _slots[i]; slot.attachment)
            slot.attachment = GetAttachment(static_cast<int>(i), slot.attachment->name);
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (const Attachment* found = _skin->Find(slot, name)) return found;
    return _data->DefaultSkin().Find(slot, name);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : _bones) {
        bone.position = bone.data->position;
        bone.rotation = bone.data->rotation;
        bone.scale = bone.data->scale;
    }
}

// Looks attachments up through the active skin, so the result depends on the last SetSkin.
void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        slot.attachment = GetAttachment(static_cast<int>(i), slot.data->attachment);
        slot.color = slot.data->color;
    }
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : _bones) {
        Affine local =
            Affine::Trs({bone.position.x, bone.position.y, 0}, bone.rotation, {bone.scale.x, bone.scale.y, 1});
        int parent = bone.data->parent;
        // Reads the parent's matrix from this same pass, so a parent must come before its children
        // in the bone list; otherwise the child would follow the parent's previous pose.
        bone.world = parent < 0 ? local : _bones[static_cast<size_t>(parent)].world * local;
    }
}

void Skeleton::BuildMesh(const Affine& toWorld, SkeletonMesh& mesh) const {
    mesh.Clear();
    ForEachShown(_slots, _bones, toWorld, [&](const Attachment& attachment, const Affine& m, Color slotColor) {
        MeshBatch& batch = BatchFor(mesh, attachment);
        Color color = Tint(slotColor, attachment.color);
        // Indices count from the batch's first vertex, not the mesh's. A second quad in a batch
        // that holds 4 vertices turns 0, 1, 2, 0, 2, 3 into 4, 5, 6, 4, 6, 7.
        auto base = static_cast<uint16_t>(batch.vertexCount);
        size_t vertex = mesh.vertices.size(), index = mesh.indices.size();
        mesh.vertices.resize(vertex + attachment.positions.size());
        mesh.indices.resize(index + attachment.indices.size());
        for (size_t i = 0; i < attachment.positions.size(); ++i)
            mesh.vertices[vertex + i] = {Map(m, attachment.positions[i]), attachment.uvs[i], color};
        for (size_t i = 0; i < attachment.indices.size(); ++i)
            mesh.indices[index + i] = static_cast<uint16_t>(base + attachment.indices[i]);
        // Raised only after the copy, since base is taken from the old count; the next attachment
        // starts from the new one.
        batch.vertexCount += static_cast<uint32_t>(attachment.positions.size());
        batch.indexCount += static_cast<uint32_t>(attachment.indices.size());
    });
}

Bounds Skeleton::ComputeBounds(const Affine& toWorld) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vec2 low{kInf, kInf}, high{-kInf, -kInf};
    ForEachShown(_slots, _bones, toWorld, [&](const Attachment& attachment, const Affine& m, Color) {
        for (Vec2 p : attachment.positions) {
            Vec2 q = Map(m, p);
            low = {std::min(low.x, q.x), std::min(low.y, q.y)};
            high = {std::max(high.x, q.x), std::max(high.y, q.y)};
        }
    });
    // The infinities are still in place when no vertex was visited, and low above high shows it.
    if (low.x > high.x) return {{toWorld.tx, toWorld.ty, toWorld.tz}, {}};
    Vec2 centre = (low + high) / 2, half = (high - low) / 2;
    return {{centre.x, centre.y, toWorld.tz}, {half.x, half.y, 0}};
}

std::optional<Bounds> Skeleton::CullBounds(const Affine& toWorld) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vec2 low{kInf, kInf}, high{-kInf, -kInf};
    bool known = true;
    ForEachShown(_slots, _bones, toWorld, [&](const Attachment& attachment, const Affine& m, Color) {
        // The return leaves only this call, so the walk goes on; one unknown box is enough to
        // discard the result at the end.
        if (attachment.low.x > attachment.high.x) {
            known = false;
            return;
        }
        Vec2 centre = Map(m, (attachment.low + attachment.high) / 2), half = (attachment.high - attachment.low) / 2;
        // The box is mapped as a centre and half extents, so a rotated attachment can give a
        // looser box than ComputeBounds, which visits each vertex.
        Vec2 reach = m.ApplyExtents(half);
        low = {std::min(low.x, centre.x - reach.x), std::min(low.y, centre.y - reach.y)};
        high = {std::max(high.x, centre.x + reach.x), std::max(high.y, centre.y + reach.y)};
    });
    if (!known) return std::nullopt;
    if (low.x > high.x) return Bounds{{toWorld.tx, toWorld.ty, toWorld.tz}, {}};
    Vec2 centre = (low + high) / 2, half = (high - low) / 2;
    return Bounds{{centre.x, centre.y, toWorld.tz}, {half.x, half.y, 0}};
}

}  // namespace Engine
