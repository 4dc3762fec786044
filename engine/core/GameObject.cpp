#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, so that every component leaves the world's lists before its owner goes.
    children_.clear();
    for (auto& c : components_)
        if (c->world_) c->world_->Unregister(*c);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

Scene* GameObject::RootScene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

Scene* GameObject::GetScene() const { return RootScene(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    bool now = activeSelf_ && !pendingDestroy_ && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Indexes, not iterators: a callback may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.world_) continue;
            if (now)
                c.world_->OnActivated(c);
            else
                c.world_->OnDeactivated(c);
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
    for (auto& child : children_) snapshots.emplace_back(child.get());
    size_t end = snapshots.size();
    for (size_t i = pop.start; i < end; ++i)
        if (GameObject* child = snapshots[i].Get(); child && child->parent_ == this) child->RefreshActiveInHierarchy();
}

void GameObject::SetSurvivesSceneLoads(bool survive) {
    survivesSceneLoads_ = survive;
    if (!survive || !World::Exists()) return;
    World& world = World::Current();
    if (parent_) GetTransform().SetParent(nullptr);
    if (scene_ == &world.PersistentScene() || !scene_) return;
    std::unique_ptr<GameObject> self = Detach();
    world.PersistentScene().AdoptRoot(std::move(self));
    RefreshActiveInHierarchy();
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    if (World::Exists()) {
        World::Current().Register(ref);
        if (activeInHierarchy_) World::Current().OnActivated(ref);
    }
    return ref;
}

bool GameObject::SendMessage(std::string_view name) {
    bool handled = false;
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) handled = components_[i]->ReceiveMessage(name) || handled;
    return handled;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    parent_ = nullptr;
    scene_ = nullptr;
    return self;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, size_t index) {
    child->parent_ = this;
    child->scene_ = nullptr;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

}  // namespace Engine
