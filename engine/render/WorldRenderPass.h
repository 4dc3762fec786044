#pragma once
// Draws the world through the main camera into a draw list: the camera's background, the sprite
// masks' coverage, then every active renderer in sorting order (see Renderer.h). A renderer whose
// cull box is off the screen, or that shows only inside masks and lies outside every mask's box,
// is left out before its mesh is built.
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

class Camera2D;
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
    bool Hidden(const Renderer& renderer, const Affine& worldToScreen) const;

    std::vector<Renderer*> _order;
    // Scratch, kept so that a frame allocates nothing.
    std::vector<Renderer*> _renderers;
    std::vector<SpriteMask*> _masks;
    std::vector<SortKey> _keys;
    std::vector<Box2> _maskBoxes;  // pixels
};

}  // namespace Engine
