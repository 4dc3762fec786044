#pragma once
// A set of root objects that are loaded and unloaded together.
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name) : _world(world), _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& GetWorld() const { return _world; }
    const std::string& Name() const { return _name; }
    // Root objects in order (objects pending destruction included until the end of the frame).
    std::vector<GameObject*> RootObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;

    void AdoptRoot(std::unique_ptr<GameObject> object);

    World& _world;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
