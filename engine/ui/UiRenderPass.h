#pragma once
// Draws every canvas over the world into a draw list: the layout is brought up to date, then each
// visible graphic is filled, placed on the screen and faded by its groups.
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTraversal.h"

#include <vector>

namespace Engine {

class World;

class UiRenderPass {
public:
    void Build(World& world, DrawList& out);

private:
    void Draw(const UiElement& element, DrawList& out);

    std::vector<UiElement> _elements;
    UiMesh _mesh;
    std::vector<DrawVertex> _placed;
};

}  // namespace Engine
