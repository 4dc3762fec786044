#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

void SpriteRenderer::Draw(MeshSink& sink) {
    if (color_.a <= 0) return;
    vertices_.clear();
    indices_.clear();
    const Texture* texture =
        geometry_.Build(GetTransform().LocalToWorld(), color_, flipX_, flipY_, vertices_, indices_);
    sink.Submit({vertices_, indices_, texture});
}

}  // namespace Engine
