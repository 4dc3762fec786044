/*
 * Hands the geometry this object's local-to-world transform, plain white and no flips, and returns
 * Build's result.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/Transform.h"

namespace Engine {

const Texture* SpriteMask::BuildCoverage(std::vector<MeshVertex>& vertices, std::vector<uint16_t>& indices) const {
    return geometry_.Build(GetTransform().LocalToWorld(), Color::White(), false, false, vertices, indices);
}

}  // namespace Engine
