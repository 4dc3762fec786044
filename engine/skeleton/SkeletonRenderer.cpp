#include "engine/skeleton/SkeletonRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Engine {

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

}  // namespace Engine
