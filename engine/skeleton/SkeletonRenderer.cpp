#include "engine/skeleton/SkeletonRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextureLoader.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Engine {

SkeletonRenderer::SkeletonRenderer(SkeletonRendererSettings settings) {
    SetSortingLayerName(std::move(settings.sortingLayerName));
    SetSortingOrder(settings.sortingOrder);
    SetMaskInteraction(settings.maskInteraction);
}

namespace {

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

void SkeletonRenderer::Draw(MeshSink& sink) {
    BuildMesh(_scratch);
    std::span<const MeshVertex> vertices(_scratch.vertices);
    std::span<const uint16_t> indices(_scratch.indices);
    for (const MeshBatch& batch : _scratch.batches)
        sink.Submit({vertices.subspan(batch.firstVertex, batch.vertexCount),
                     indices.subspan(batch.firstIndex, batch.indexCount),
                     batch.texture.empty() ? nullptr : TextureFor(batch.texture)});
}

const Texture* SkeletonRenderer::TextureFor(const std::string& file) {
    auto it = _textures.find(file);
    if (it == _textures.end()) it = _textures.emplace(file, LoadTexture(file)).first;
    return it->second.get();
}

}  // namespace Engine
