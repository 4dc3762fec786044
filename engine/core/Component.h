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
#include <typeinfo>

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

    // The every-frame callbacks that a class has code for, as bits: the world calls a component
    // only in those phases. ComponentOf finds them from the class; others are called in all three.
    static constexpr uint8_t kUpdate = 1, kLateUpdate = 2, kEndOfFrame = 4, kEveryPhase = 7;
    virtual uint8_t FramePhases() const { return kEveryPhase; }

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
    uint8_t _phases = 0;          // FramePhases() when registered
    size_t _phaseIndex[3] = {};  // its places in the world's phase lists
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
    // A subclass of Derived may override what Derived does not: it is called in every phase.
    uint8_t FramePhases() const override {
        static constexpr uint8_t phases = OwnPhases();
        return typeid(*this) == typeid(Derived) ? phases : Component::kEveryPhase;
    }

private:
    // A callback named through Derived that is still Component's own is its empty default. One
    // that a class declares protected cannot be named from here at all, which counts as code too.
    static constexpr uint8_t OwnPhases() {
        uint8_t phases = 0;
        if (!requires { requires std::is_same_v<decltype(&Derived::Update), void (Component::*)()>; })
            phases |= Component::kUpdate;
        if (!requires { requires std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>; })
            phases |= Component::kLateUpdate;
        if (!requires { requires std::is_same_v<decltype(&Derived::OnEndOfFrame), void (Component::*)()>; })
            phases |= Component::kEndOfFrame;
        return phases;
    }
};

}  // namespace Engine
