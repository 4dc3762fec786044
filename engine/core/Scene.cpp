/*
 * Owns the root objects: AdoptRoot takes one over, links it to this scene and appends it, while
 * RootObjects returns a snapshot of pointers that own nothing.
 */
#include "engine/core/Scene.h"

namespace Engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (auto& root : _roots) roots.push_back(root.get());
    return roots;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _roots.push_back(std::move(object));
}

}  // namespace Engine
