/*
 * Draws the skeleton held by the SkeletonAnimation on the same object. Building the mesh, the
 * bounds and the cull box each look that component up anew through Posed and pass the object's
 * world transform to the skeleton; without a skeleton there is nothing to draw and the boxes have
 * no size. Draw rebuilds a scratch mesh on each call and submits it batch by batch, loading each
 * texture on first use.
 */
#include "engine/skeleton/SkeletonRenderer.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ContentPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextureLoader.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Engine {

SkeletonRenderer::SkeletonRenderer(SkeletonRendererSettings settings) {
    SetSortingLayerName(std::move(settings.sortingLayerName));
    SetSortingOrder(settings.sortingOrder);
    SetMaskInteraction(settings.maskInteraction);
}

namespace {

// A skeleton's texture file, like every file content names, is read from inside the content root.
std::shared_ptr<Texture> LoadContentTexture(const std::string& file) {
    std::optional<std::filesystem::path> path;
    if (AssetCatalog::Exists()) path = ResolveInside(AssetCatalog::Current().Settings().root, file);
    if (!path) {
        Log::Error("Cannot load image {0}: the file is outside the content root", file);
        return nullptr;
    }
    return LoadTexture(path->string());
}

const SkeletonAnimation* Posed(const GameObject& owner) {
    const auto* animation = owner.GetComponent<SkeletonAnimation>();
    return animation && animation->HasSkeleton() ? animation : nullptr;
}

}  // namespace

void SkeletonRenderer::BuildMesh(SkeletonMesh& mesh) const {
    if (const SkeletonAnimation* animation = Posed(Owner()))
        animation->GetSkeleton().BuildMesh(GetTransform().LocalToWorld(), mesh);
    else
        mesh.Clear();
}

Bounds SkeletonRenderer::GetBounds() const {
    Affine toWorld = GetTransform().LocalToWorld();
    if (const SkeletonAnimation* animation = Posed(Owner())) return animation->GetSkeleton().ComputeBounds(toWorld);
    return {{toWorld.tx, toWorld.ty, toWorld.tz}, {}};
}

std::optional<Box2> SkeletonRenderer::CullBox() const {
    const SkeletonAnimation* animation = Posed(Owner());
    if (!animation) return Box2{};  // draws nothing
    std::optional<Bounds> bounds = animation->GetSkeleton().CullBounds(GetTransform().LocalToWorld());
    // Passed on as no box at all, which is distinct from the empty box above.
    if (!bounds) return std::nullopt;
    Vec2 centre = bounds->center.XY(), half = bounds->extents.XY();
    return Box2{centre - half, centre + half};
}

void SkeletonRenderer::Draw(MeshSink& sink) {
    BuildMesh(_scratch);
    // These spans point into _scratch, so what is submitted holds only until the next Draw
    // rebuilds it.
    std::span<const MeshVertex> vertices(_scratch.vertices);
    std::span<const uint16_t> indices(_scratch.indices);
    // Indices count from the batch's firstVertex, so they fit the vertex subspan as they are: with
    // firstVertex 100, index 0 is vertices[100].
    for (const MeshBatch& batch : _scratch.batches)
        sink.Submit({vertices.subspan(batch.firstVertex, batch.vertexCount),
                     indices.subspan(batch.firstIndex, batch.indexCount),
                     batch.texture.empty() ? nullptr : TextureFor(batch.texture)});
}

const Texture* SkeletonRenderer::TextureFor(const std::string& file) {
    auto it = _textures.find(file);
    // A null from a failed load is stored too, so this renderer does not try the file again on
    // each draw.
    if (it == _textures.end()) it = _textures.emplace(file, LoadContentTexture(file)).first;
    return it->second.get();
}

}  // namespace Engine
