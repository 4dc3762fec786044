#pragma once
// The base of everything that lives on a GameObject. The callbacks arrive in the usual engine
// order: Awake (once, on the first activation), OnEnable, Start (once, before the first Update),
// Update, LateUpdate, OnEndOfFrame every frame, OnDisable, OnDestroy.
#include "engine/core/Weak.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace Engine {

class GameObject;
class Transform;
class CloneMap;
class World;

class Component : public Trackable {
public:
    Component() = default;
    // A copy keeps the fields, not the lifecycle state: it is a new, unattached component.
    Component(const Component& other) : Trackable(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    // The world of its object's scene, which lists it; null while the object is detached (a template).
    World* GetWorld() const { return _world; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // A copy with every field of the component (its owner is set by the caller). References to
    // objects of the copied tree are redirected to the copies afterwards by RemapReferences.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a tree copy: point references into the original tree at the matching copies.
    virtual void RemapReferences(const CloneMap&) {}
    // A by-name message (GameObject::SendMessage). Returns true when the component has the hook.
    virtual bool ReceiveMessage(std::string_view) { return false; }

    // Calls `callback` after `seconds` of scaled time, unless the component is gone by then.
    void Invoke(std::function<void()> callback, float seconds);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable ran and OnDisable has not
    bool _destroyed = false;
    World* _world = nullptr;  // the world that lists it, until unregistered
    size_t _worldIndex = SIZE_MAX;
};

// Implements Clone by copy construction; derive as `class Foo : public ComponentOf<Foo>`, or as
// `ComponentOf<Foo, Base>` when Foo implements an abstract component base such as a renderer.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
    static_assert(std::is_base_of_v<Component, Base>);

public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Engine
