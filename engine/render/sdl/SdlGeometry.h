#pragma once
// Hands one draw command's triangles to SDL's software renderer. Upright quads of one colour
// (sprites, images, text) become rectangle blits, mirrored ones flipped and scaled ones drawn from
// a resampled copy so that every blit is one to one: SDL's own scaled blits are slow and sample the
// nearest texel. Everything else goes to SDL as triangles, in the original order.
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlTextureCache.h"

#include <vector>

namespace Engine::Sdl {

class GeometryDrawer {
public:
    GeometryDrawer(SDL_Renderer* renderer, TextureCache& textures) : renderer_(renderer), textures_(textures) {}

    void Draw(const DrawList& frame, const DrawCommand& command);

private:
    struct Quad;
    bool AsQuad(const int* indices, Quad& quad) const;
    bool MapsUpright(const int (&corners)[4], Quad& quad) const;
    void Blit(const Quad& quad, const Texture* texture);
    void FlushTriangles(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    TextureCache& textures_;
    std::vector<DrawVertex> snapped_;
    std::vector<int> pending_;  // triangles waiting to go to SDL together
};

}  // namespace Engine::Sdl
