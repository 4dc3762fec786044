#pragma once
// Registers the world-drawing components with the component registry under the names content
// uses: SpriteRenderer, SpriteMask, Camera2D. Call once before such content is read.
namespace Engine {

void RegisterRenderComponents();

}  // namespace Engine
