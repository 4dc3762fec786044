#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

void SpriteRenderer::Draw(MeshSink& sink) {
    if (_color.a <= 0) return;
    const LocalMesh& mesh = _geometry.Mesh(_color, _flipX, _flipY);
    sink.SubmitLocal({mesh.vertices, mesh.indices, mesh.texture, GetTransform().LocalToWorld()});
}

}  // namespace Engine
