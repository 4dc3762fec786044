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

class GameObject : public Trackable {
public:
    // Prefer World::CreateObject (in the active scene) or CreateDetached (templates).
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // An object outside every scene, never active in the hierarchy: templates are kept like this.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    Scene* GetScene() const;
    // True for objects in a scene (or a child of one), false for detached templates.
    bool InScene() const { return RootScene() != nullptr; }

    // Kept when the next scene replaces the current one (root objects only, like the engine's
    // usual rule; a child is moved to the root first).
    void SetSurvivesSceneLoads(bool survive);
    bool SurvivesSceneLoads() const { return survivesSceneLoads_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

    // Calls the named hook on every component that has it; true when one did.
    bool SendMessage(std::string_view name);

    bool IsPendingDestroy() const { return pendingDestroy_; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(found, includeInactive);
    }

    Scene* RootScene() const;
    void RefreshActiveInHierarchy();
    // Takes the object out of its parent or scene; the caller becomes its owner.
    std::unique_ptr<GameObject> Detach();
    void AdoptChild(std::unique_ptr<GameObject> child, size_t index);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool survivesSceneLoads_ = false;
    bool pendingDestroy_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on root objects of a scene
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace Engine
