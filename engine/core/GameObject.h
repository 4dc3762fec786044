#pragma once
// A named node of a scene: an active flag, a Transform, components, and owned children.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;
class World;

class GameObject : public Trackable {
public:
    // Prefer World::CreateObject (in the active scene) or CreateDetached (templates).
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // An object outside every scene, never active in the hierarchy: templates are kept like this.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    GameObject* Parent() const { return _parent; }
    Scene* GetScene() const;
    // The world of its scene; null for detached templates.
    World* GetWorld() const;
    // True for objects in a scene (or a child of one), false for detached templates.
    bool InScene() const { return RootScene() != nullptr; }

    // Kept when the next scene replaces the current one (root objects only, like the engine's
    // usual rule; a child is moved to the root first).
    void SetSurvivesSceneLoads(bool survive);
    bool SurvivesSceneLoads() const { return _survivesSceneLoads; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);
    // A new object at the end of the children.
    GameObject& AddChild(std::string name);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (includeInactive || o->_activeInHierarchy)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

    // Calls the named hook on every component that has it; true when one did.
    bool SendMessage(std::string_view name);

    bool IsPendingDestroy() const { return _pendingDestroy; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) found.push_back(t);
        for (auto& child : _children) child->CollectInChildren<T>(found, includeInactive);
    }

    Scene* RootScene() const;
    void RefreshActiveInHierarchy();
    // Takes the object out of its parent or scene; the caller becomes its owner.
    std::unique_ptr<GameObject> Detach();
    void AdoptChild(std::unique_ptr<GameObject> child, size_t index);

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _survivesSceneLoads = false;
    bool _pendingDestroy = false;
    Transform _transform{*this};
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on root objects of a scene
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

}  // namespace Engine
