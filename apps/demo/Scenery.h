#pragma once
// The demo's little world: a sky, hills, a tree, a walking hero, a rising moon and a title card.
namespace Engine {
class GameObject;
class Label;
class World;
}  // namespace Engine

namespace Demo {

struct Scenery {
    Engine::GameObject* hero = nullptr;
    Engine::GameObject* moon = nullptr;
    Engine::Label* caption = nullptr;  // the line under the title, for the tour's narration
};

Scenery BuildScenery(Engine::World& world);

}  // namespace Demo
