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

void SkeletonRenderer::BuildMesh(SkeletonMesh& mesh) const {
    if (const auto* animation = Owner().GetComponent<SkeletonAnimation>())
        animation->GetSkeleton().BuildMesh(GetTransform().LocalToWorld(), mesh);
    else
        mesh.Clear();
}

Bounds SkeletonRenderer::GetBounds() const {
    Affine toWorld = GetTransform().LocalToWorld();
    if (const auto* animation = Owner().GetComponent<SkeletonAnimation>())
        return animation->GetSkeleton().ComputeBounds(toWorld);
    return {{toWorld.tx, toWorld.ty, toWorld.tz}, {}};
}

void SkeletonRenderer::Draw(MeshSink& sink) {
    BuildMesh(scratch_);
    std::span<const MeshVertex> vertices(scratch_.vertices);
    std::span<const uint16_t> indices(scratch_.indices);
    for (const MeshBatch& batch : scratch_.batches)
        sink.Submit({vertices.subspan(batch.firstVertex, batch.vertexCount),
                     indices.subspan(batch.firstIndex, batch.indexCount),
                     batch.texture.empty() ? nullptr : TextureFor(batch.texture)});
}

const Texture* SkeletonRenderer::TextureFor(const std::string& file) {
    auto it = textures_.find(file);
    if (it == textures_.end()) it = textures_.emplace(file, LoadTexture(file)).first;
    return it->second.get();
}

}  // namespace Engine
