#pragma once
// The live objects of the running application: the active scene and the scene of objects that
// survive scene loads, the component callbacks of each frame phase, deferred destruction, delayed
// calls, tree copies, and the application focus, pause and quit notifications.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedCurrent.h"

#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The newest world that still exists (worlds may go in any order).
    static World& Current();
    static bool Exists();

    Scene& ActiveScene() { return *_activeScene; }
    Scene& PersistentScene() { return *_persistentScene; }
    // Replaces the active scene: every object of the old one that does not survive scene loads is
    // destroyed at once (disable and destroy callbacks run).
    Scene& ReplaceActiveScene(std::string name);
    // The same, with `roots` (detached trees, as a scene file is read) as the new scene's root
    // objects in order. All of them are in place before the first wakes, so references between
    // them hold and Awake can see every root.
    Scene& ReplaceActiveScene(std::string name, std::vector<std::unique_ptr<GameObject>> roots);

    // A new active root object in the active scene (or under `parent`).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A deep copy of `source` with every component cloned; placed under `parent` or at the root of
    // the active scene, keeping the source's local values and active flags.
    GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
    // A deep copy outside every scene (a template made from another template).
    std::unique_ptr<GameObject> CloneDetached(const GameObject& source);

    // Destroyed at the end of the current frame (its disable and destroy callbacks run then).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys at once; only for owners tearing down (scene replacement, templates, tests).
    void DestroyImmediate(GameObject& object);

    // Every live component of type T on objects in a scene (inactive ones when asked).
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        FindAll(found, includeInactive);
        return found;
    }
    // The same into `found`, cleared first: a caller that looks every frame keeps its capacity.
    template <class T>
    void FindAll(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        for (const TypedMatch& match : Matches(typeid(T), &CastTo<T>))
            if (Listed(*match.component, includeInactive)) found.push_back(static_cast<T*>(match.typed));
    }
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const TypedMatch& match : Matches(typeid(T), &CastTo<T>))
            if (Listed(*match.component, includeInactive)) return static_cast<T*>(match.typed);
        return nullptr;
    }

    // Changes whenever a component comes or goes, so that lookups of components can be kept until then.
    uint64_t ComponentsVersion() const { return _version; }
    // Changes whenever an object of this world moves to another parent or to another place among
    // its siblings, so that what depends on the tree (UI layout) can be kept until then.
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    void HierarchyChanged() { ++_hierarchyVersion; }

    // What a higher layer keeps for each world (the UI's last layout inputs): made on first use,
    // gone with the world.
    template <class T>
    T& PerWorld() {
        std::shared_ptr<void>& slot = _perWorld[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // `callback` runs after `seconds` of scaled time unless `target` is gone by then.
    void Invoke(Weak<Trackable> target, float seconds, std::function<void()> callback);

    // Frame phases, called by the frame loop.
    void RunStartAndUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();  // end-of-frame callbacks, then deferred destruction
    void RunDelayedCalls(float scaledDelta);

    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    void NotifyQuit();

    // Lifecycle hooks used by GameObject and Component.
    void Register(Component& component);
    void Unregister(Component& component);
    // Registers every component of a tree that was placed in one of this world's scenes (from
    // outside every scene, or from another world), in tree order.
    void RegisterTree(GameObject& tree);
    void OnActivated(Component& component);
    void OnDeactivated(Component& component);

private:
    bool Listed(const Component& c, bool includeInactive) const;

    // The components of one type, in registration order, with the pointer already cast. Kept per
    // type until a component comes or goes, so that per-frame lookups (every renderer, every
    // mask) don't run a dynamic_cast over every component of the world.
    struct TypedMatch {
        Component* component;
        void* typed;
    };
    // Kept up to date as components are registered; rebuilt only after one of its type goes.
    struct TypedMatches {
        void* (*cast)(Component*) = nullptr;
        bool built = false;
        std::vector<TypedMatch> matches;
    };
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    const std::vector<TypedMatch>& Matches(std::type_index type, void* (*cast)(Component*)) const;
    void Guard(Component& component, const char* callback, void (Component::*method)());
    template <class F>
    void Guard(Component& component, const char* callback, F&& call);
    template <class F>
    void ForEachLive(const std::vector<Component*>& list, F&& f);
    void Compact();
    void DestroyNow(GameObject& object);
    void RunDestroyCallbacks(GameObject& object);
    void CopyChildren(const GameObject& source, GameObject& copy, CloneMap& map);
    std::unique_ptr<GameObject> CopyTree(const GameObject& source);

    struct DelayedCall {
        Weak<Trackable> target;
        float remaining;
        std::function<void()> callback;
    };

    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::vector<Component*> _components;  // null slots are compacted after each phase
    // Per every-frame phase (the bits of Component::FramePhases), the components with code for it.
    static constexpr int kPhaseLists = 3;
    std::vector<Component*> _phaseLists[kPhaseLists];
    std::vector<Weak<Component>> _pendingStart;
    std::vector<Weak<Component>> _starting;  // reused by each frame's start pass
    std::vector<Weak<GameObject>> _pendingObjectDestroy;
    std::vector<Weak<Component>> _pendingComponentDestroy;
    std::vector<DelayedCall> _delayed;
    bool _hasHoles = false;
    uint64_t _version = 0;  // changes whenever a component is registered or unregistered
    uint64_t _hierarchyVersion = 1;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _perWorld;
    mutable std::unordered_map<std::type_index, TypedMatches> _matches;
    ScopedCurrent<World> _current{*this};
};

// Shorthands for the common calls.
inline void Destroy(GameObject& object) { World::Current().Destroy(object); }
inline void Destroy(Component& component) { World::Current().Destroy(component); }

}  // namespace Engine
