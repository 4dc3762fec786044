#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

void SpriteRenderer::Draw(MeshSink& sink) {
    if (color_.a <= 0) return;
    const LocalMesh& mesh = geometry_.Mesh(color_, flipX_, flipY_);
    sink.SubmitLocal({mesh.vertices, mesh.indices, mesh.texture, GetTransform().LocalToWorld()});
}

}  // namespace Engine
