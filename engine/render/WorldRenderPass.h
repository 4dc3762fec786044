#pragma once
// Draws the world through the main camera into a draw list: the camera's background, the sprite
// masks' coverage, then every active renderer in sorting order (see Renderer.h).
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace Engine {

class Camera2D;
class Renderer;
class SpriteMask;
class World;
struct Affine;

class WorldRenderPass {
public:
    // Without a camera nothing of the world is drawn and the list keeps its clear colour.
    void Build(World& world, DrawList& out);

    // The renderers of the last Build in the order drawn (tests and tools read it).
    const std::vector<Renderer*>& DrawOrder() const { return _order; }

private:
    class ProjectingSink;
    struct SortKey {
        int layer;
        int order;
        float z;
        size_t sequence;
        Renderer* renderer;
    };

    void SortRenderers(World& world);
    void AddMasks(World& world, const Affine& worldToScreen, DrawList& out);

    std::vector<Renderer*> _order;
    // Scratch, kept so that a frame allocates nothing.
    std::vector<Renderer*> _renderers;
    std::vector<SpriteMask*> _masks;
    std::vector<SortKey> _keys;
};

}  // namespace Engine
