#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, so that every component leaves the world's lists before its owner goes.
    _children.clear();
    for (auto& c : _components)
        if (c->_world) c->_world->Unregister(*c);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

Scene* GameObject::RootScene() const {
    const GameObject* root = this;
    while (root->_parent) root = root->_parent;
    return root->_scene;
}

Scene* GameObject::GetScene() const { return RootScene(); }

World* GameObject::GetWorld() const {
    Scene* scene = RootScene();
    return scene ? &scene->GetWorld() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    bool now = _activeSelf && !_pendingDestroy && (_parent ? _parent->_activeInHierarchy : _scene != nullptr);
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        // Indexes, not iterators: a callback may add components or children.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (!c._world) continue;
            if (now)
                c._world->OnActivated(c);
            else
                c._world->OnDeactivated(c);
        }
    }
    // A snapshot: a child's callbacks may move it (or a sibling) elsewhere, which would shift indexes.
    // The snapshots of nested refreshes share one stack, read by index (a nested refresh may grow
    // it), so switching objects on and off allocates nothing once the stack is big enough.
    thread_local std::vector<Weak<GameObject>> snapshots;
    struct Pop {
        size_t start;
        ~Pop() { snapshots.resize(start); }
    } pop{snapshots.size()};
    for (auto& child : _children) snapshots.emplace_back(child.get());
    size_t end = snapshots.size();
    for (size_t i = pop.start; i < end; ++i)
        if (GameObject* child = snapshots[i].Get(); child && child->_parent == this) child->RefreshActiveInHierarchy();
}

void GameObject::SetSurvivesSceneLoads(bool survive) {
    _survivesSceneLoads = survive;
    World* world = GetWorld();
    if (!survive || !world) return;
    if (_parent) GetTransform().SetParent(nullptr);
    if (_scene == &world->PersistentScene() || !_scene) return;
    std::unique_ptr<GameObject> self = Detach();
    world->PersistentScene().AdoptRoot(std::move(self));
    RefreshActiveInHierarchy();
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._owner = this;
    _components.push_back(std::move(component));
    // A detached tree's components are registered when the tree is placed in a scene.
    if (World* world = GetWorld()) {
        world->Register(ref);
        if (_activeInHierarchy) world->OnActivated(ref);
    }
    return ref;
}

GameObject& GameObject::AddChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    AdoptChild(std::move(child), _children.size());
    ref.RefreshActiveInHierarchy();
    return ref;
}

bool GameObject::SendMessage(std::string_view name) {
    bool handled = false;
    for (size_t i = 0; i < _components.size(); ++i)
        if (!_components[i]->_destroyed) handled = _components[i]->ReceiveMessage(name) || handled;
    return handled;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
    };
    if (_parent)
        take(_parent->_children);
    else if (_scene)
        take(_scene->_roots);
    _parent = nullptr;
    _scene = nullptr;
    return self;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, size_t index) {
    child->_parent = this;
    child->_scene = nullptr;
    index = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

}  // namespace Engine
