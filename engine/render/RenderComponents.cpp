/*
 * Binds the field names used in content to component setters, one ComponentType per component,
 * with the shared field groups added by the templates of RendererFields.h.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera2D.h"
#include "engine/render/RendererFields.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

void RegisterRenderComponents() {
    ComponentType<SpriteRenderer> sprite("SpriteRenderer");
    AddRendererFields(sprite);
    AddShapeFields(sprite);
    sprite.Setter("color", &SpriteRenderer::SetColor)
        .Setter("flipX", &SpriteRenderer::SetFlipX)
        .Setter("flipY", &SpriteRenderer::SetFlipY);

    // A mask takes the shape fields but not the sorting and masking fields, which are setters of
    // Renderer.
    ComponentType<SpriteMask> mask("SpriteMask");
    AddShapeFields(mask);
    mask.Setter("alphaCutoff", &SpriteMask::SetAlphaCutoff);

    ComponentType<Camera2D>("Camera2D")
        .Setter("orthographicSize", &Camera2D::SetOrthographicSize)
        .Setter("backgroundColor", &Camera2D::SetBackgroundColor);
}

}  // namespace Engine
