/*
 * Drives components through their life cycle. RegisterTree and Register enter a component in the
 * main list and the phase lists, OnActivated gives it Awake and OnEnable, and RunStartAndUpdate
 * calls Start before the first Update. Destroy only queues weak references, which RunEndOfFrame
 * works off, whereas DestroyNow acts at once. Unregister leaves null slots in the lists so that
 * running loops can carry on, and Compact closes them at the end of the frame.
 */
#include "engine/core/World.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace Engine {
World::World()
    : _activeScene(std::make_unique<Scene>(*this, "Untitled")),
      _persistentScene(std::make_unique<Scene>(*this, "SurvivesSceneLoads")) {}

// The objects go while `_current` and the lists still exist, so their destroy callbacks can use
// World::Current(). Each DestroyNow detaches the root it is given, which is what ends the loop.
World::~World() {
    for (Scene* scene : {_activeScene.get(), _persistentScene.get()})
        while (!scene->_roots.empty()) DestroyNow(*scene->_roots.back());
    assert(std::count(_components.begin(), _components.end(), nullptr) == std::ssize(_components) &&
           "only objects of this world's scenes are listed");
}

World& World::Current() {
    World* current = ScopedCurrent<World>::Get();
    assert(current && "no World exists");
    return *current;
}

bool World::Exists() { return ScopedCurrent<World>::Get() != nullptr; }

Scene& World::ReplaceActiveScene(std::string name) {
    std::unique_ptr<Scene> old = std::move(_activeScene);
    // The new scene is in place before the old objects go, so a root that a destroy callback
    // creates lands in the new one. `old` keeps the former scene alive until its roots are gone.
    _activeScene = std::make_unique<Scene>(*this, std::move(name));
    while (!old->_roots.empty()) DestroyNow(*old->_roots.back());
    return *_activeScene;
}

Scene& World::ReplaceActiveScene(std::string name, std::vector<std::unique_ptr<GameObject>> roots) {
    Scene& scene = ReplaceActiveScene(std::move(name));
    // Weak: an Awake may destroy another root at once.
    std::vector<Weak<GameObject>> waking;
    for (std::unique_ptr<GameObject>& root : roots) {
        waking.emplace_back(root.get());
        GameObject& ref = *root;
        scene.AdoptRoot(std::move(root));
        RegisterTree(ref);
    }
    for (Weak<GameObject>& root : waking)
        if (GameObject* object = root.Get()) object->RefreshActiveInHierarchy();
    return scene;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    if (parent) return parent->Owner().AddChild(std::move(name));
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    _activeScene->AdoptRoot(std::move(object));
    ref.RefreshActiveInHierarchy();
    return ref;
}

std::unique_ptr<GameObject> World::CopyTree(const GameObject& source) {
    auto copy = std::make_unique<GameObject>(source.Name());
    CloneMap map;
    map.Add(&source, copy.get());
    CopyChildren(source, *copy, map);
    // References are remapped once the whole tree exists, so they may point anywhere inside it.
    std::vector<Component*> all = copy->GetComponentsInChildren<Component>(true);
    CloneMap::ComponentRemapper remapper = CloneMap::GetComponentRemapper();
    for (Component* c : all) {
        c->RemapReferences(map);
        if (remapper) remapper(*c, map);
    }
    return copy;
}

void World::CopyChildren(const GameObject& source, GameObject& copy, CloneMap& map) {
    copy._activeSelf = source._activeSelf;
    const Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (auto& c : source._components) {
        if (c->_destroyed) continue;
        std::unique_ptr<Component> clone = c->Clone();
        map.Add(c.get(), clone.get());
        copy.Attach(std::move(clone));
    }
    for (auto& child : source._children) {
        if (child->_pendingDestroy) continue;
        auto childCopy = std::make_unique<GameObject>(child->Name());
        map.Add(child.get(), childCopy.get());
        GameObject& ref = *childCopy;
        copy.AdoptChild(std::move(childCopy), copy._children.size());
        CopyChildren(*child, ref, map);
    }
}

GameObject& World::Instantiate(const GameObject& source, Transform* parent) {
    std::unique_ptr<GameObject> copy = CopyTree(source);
    GameObject& ref = *copy;
    if (parent)
        parent->Owner().AdoptChild(std::move(copy), parent->ChildCount());
    else
        _activeScene->AdoptRoot(std::move(copy));
    // The parent decides where the copy lands, so its components are registered with the world it
    // has actually reached, if there is one.
    if (World* world = ref.GetWorld()) world->RegisterTree(ref);
    ref.RefreshActiveInHierarchy();
    return ref;
}

std::unique_ptr<GameObject> World::CloneDetached(const GameObject& source) { return CopyTree(source); }

void World::Destroy(GameObject& object) {
    // The flag is set at once, so a repeated call queues nothing, and a tree copied before the end
    // of the frame leaves out a child marked this way.
    if (object._pendingDestroy) return;
    object._pendingDestroy = true;
    _pendingObjectDestroy.emplace_back(&object);
}

// A component passed twice in a frame is queued twice; RunEndOfFrame then finds the second weak
// reference expired.
void World::Destroy(Component& component) {
    if (component._destroyed) return;
    _pendingComponentDestroy.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }

// Children finish before the object's own components. The loops use indexes because a callback may
// add children or components, which could invalidate iterators.
void World::RunDestroyCallbacks(GameObject& object) {
    object._pendingDestroy = true;
    for (size_t i = 0; i < object._children.size(); ++i) RunDestroyCallbacks(*object._children[i]);
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroyed) continue;
        // OnDisable comes before OnDestroy, and `_destroyed` is set before the latter so that a
        // nested pass skips this component. One that never woke gets no OnDestroy.
        OnDeactivated(c);
        c._destroyed = true;
        if (c._awoken) Guard(c, "OnDestroy", &Component::OnDestroy);
    }
    object._activeInHierarchy = false;
}

void World::DestroyNow(GameObject& object) {
    RunDestroyCallbacks(object);
    // An object with neither parent nor scene belongs to whoever holds its pointer: its callbacks
    // have run, but it is not freed here.
    if (object._parent || object._scene) {
        std::unique_ptr<GameObject> owned = object.Detach();
        owned.reset();
    }
}

bool World::Listed(const Component& c, bool includeInactive) const {
    if (c._destroyed || !c._owner->InScene()) return false;
    return includeInactive || c.IsActiveAndEnabled();
}

void World::Guard(Component& component, const char* callback, void (Component::*method)()) {
    Guard(component, callback, [&] { (component.*method)(); });
}

// A standard exception is logged and ends here, so that one failing component does not stop the
// rest of the phase. Other thrown types pass through.
template <class F>
void World::Guard(Component& component, const char* callback, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{0} of {1} failed: {2}", callback, component._owner->Name(), e.what());
    }
}

// The first lookup of a type casts each listed component once, and later ones reuse the result.
// `cast` is kept so that Register and Unregister can test a component against a type known only by
// its key.
const std::vector<World::TypedMatch>& World::Matches(std::type_index type, void* (*cast)(Component*)) const {
    TypedMatches& entry = _matches[type];
    if (!entry.built) {
        entry.matches.clear();
        for (Component* c : _components)
            if (void* typed = c ? cast(c) : nullptr) entry.matches.push_back({c, typed});
        entry.cast = cast;
        entry.built = true;
    }
    return entry.matches;
}

void World::Register(Component& component) {
    ++_version;
    component._world = this;
    component._worldIndex = _components.size();
    _components.push_back(&component);
    component._phases = component.FramePhases();
    // Each set bit p puts the component in list p: a value of 5 (bits 0 and 2) means Update and
    // OnEndOfFrame but not LateUpdate. The slot is remembered so that Unregister need not search.
    for (int p = 0; p < kPhaseLists; ++p)
        if (component._phases & (1 << p)) {
            component._phaseIndex[p] = _phaseLists[p].size();
            _phaseLists[p].push_back(&component);
        }
    for (auto& [type, entry] : _matches)
        if (void* typed = entry.built ? entry.cast(&component) : nullptr) entry.matches.push_back({&component, typed});
}

void World::RegisterTree(GameObject& tree) {
    for (auto& c : tree._components) {
        // Skipping a component that is already here keeps it from being listed twice. One from
        // another world must leave its lists first, because Register overwrites the stored
        // indexes.
        if (c->_world == this) continue;
        if (c->_world) c->_world->Unregister(*c);
        Register(*c);
    }
    for (auto& child : tree._children) RegisterTree(*child);
}

void World::Unregister(Component& component) {
    if (component._world != this) return;
    ++_version;
    // Slots are nulled, not erased: a ForEachLive loop may be under way, and the indexes stored in
    // other components must hold until Compact.
    _components[component._worldIndex] = nullptr;
    for (int p = 0; p < kPhaseLists; ++p)
        if (component._phases & (1 << p)) _phaseLists[p][component._phaseIndex[p]] = nullptr;
    for (auto& [type, entry] : _matches)
        if (entry.built && entry.cast(&component)) entry.built = false;
    component._world = nullptr;
    component._worldIndex = SIZE_MAX;
    _hasHoles = true;
}

void World::OnActivated(Component& c) {
    if (c._destroyed || !c._owner->ActiveInHierarchy()) return;
    // Awake runs once, even for a disabled component if its object is active. The flag is set
    // first so that a nested activation cannot run it again.
    if (!c._awoken) {
        c._awoken = true;
        Guard(c, "Awake", &Component::Awake);
    }
    // Awake may have disabled the component or deactivated its object.
    if (!c._enabled || c._onEnableCalled || !c._owner->ActiveInHierarchy()) return;
    c._onEnableCalled = true;
    Guard(c, "OnEnable", &Component::OnEnable);
    // Switching off and on before Start queues the component again; RunStartAndUpdate skips the
    // repeat through `_started`.
    if (!c._started) _pendingStart.emplace_back(&c);
}

void World::OnDeactivated(Component& c) {
    if (!c._onEnableCalled) return;
    c._onEnableCalled = false;
    Guard(c, "OnDisable", &Component::OnDisable);
}

template <class F>
void World::ForEachLive(const std::vector<Component*>& list, F&& f) {
    // Components added during the loop wait for the next frame.
    size_t count = list.size();
    // Access by index survives a reallocation when a callback registers components. Requiring
    // `_started` keeps callbacks of this kind from reaching a component before its Start.
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->_onEnableCalled && c->_started && !c->_destroyed) f(*c);
    }
}

void World::RunStartAndUpdate() {
    // After the swap, components activated by a Start collect in the other vector and wait for the
    // next frame.
    _starting.swap(_pendingStart);
    for (Weak<Component>& weak : _starting) {
        Component* c = weak.Get();
        // A component disabled since it was queued is dropped here, and OnActivated queues it
        // again when it is next enabled.
        if (!c || c->_started || !c->_onEnableCalled || c->_destroyed || c->_world != this) continue;
        c->_started = true;
        Guard(*c, "Start", &Component::Start);
    }
    _starting.clear();
    // Components started just above get their first Update in this same frame.
    ForEachLive(_phaseLists[0], [&](Component& c) { Guard(c, "Update", &Component::Update); });
}

void World::RunLateUpdate() {
    ForEachLive(_phaseLists[1], [&](Component& c) { Guard(c, "LateUpdate", &Component::LateUpdate); });
}

void World::RunEndOfFrame() {
    ForEachLive(_phaseLists[2], [&](Component& c) { Guard(c, "OnEndOfFrame", &Component::OnEndOfFrame); });
    // Destruction callbacks may destroy more; keep going until nothing is pending.
    while (!_pendingObjectDestroy.empty() || !_pendingComponentDestroy.empty()) {
        std::vector<Weak<Component>> components;
        components.swap(_pendingComponentDestroy);
        for (Weak<Component>& weak : components) {
            Component* c = weak.Get();
            if (!c || c->_destroyed) continue;
            OnDeactivated(*c);
            c->_destroyed = true;
            if (c->_awoken) Guard(*c, "OnDestroy", &Component::OnDestroy);
            // Out of the world's list before it is freed: the next phase would read it.
            Unregister(*c);
            auto& list = c->_owner->_components;
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
        std::vector<Weak<GameObject>> objects;
        objects.swap(_pendingObjectDestroy);
        // When a parent and its child are both queued, destroying the parent first frees the
        // child, whose weak reference then reads null.
        for (Weak<GameObject>& weak : objects)
            if (GameObject* o = weak.Get()) DestroyNow(*o);
    }
    Compact();
}

void World::Compact() {
    if (!_hasHoles) return;
    std::erase(_components, nullptr);
    // Survivors keep their order but shift: in [A, null, C], C moves from 2 to 1. With a stale
    // index, Unregister would clear another component's slot.
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->_worldIndex = i;
    for (int p = 0; p < kPhaseLists; ++p) {
        std::erase(_phaseLists[p], nullptr);
        for (size_t i = 0; i < _phaseLists[p].size(); ++i) _phaseLists[p][i]->_phaseIndex[p] = i;
    }
    _hasHoles = false;
}

void World::Invoke(Weak<Trackable> target, float seconds, std::function<void()> callback) {
    _delayed.push_back({std::move(target), seconds, std::move(callback)});
}

void World::RunDelayedCalls(float scaledDelta) {
    size_t count = _delayed.size();
    // Due callbacks are moved out and run last, because one may call Invoke and grow `_delayed`,
    // which would leave `call` dangling. They run in the order queued, not by how overdue they
    // are.
    std::vector<std::function<void()>> due;
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& call = _delayed[i];
        // A delay of 0.05 with steps of 0.02 goes to 0.03, 0.01 and then -0.01, so it falls due on
        // the third pass.
        call.remaining -= scaledDelta;
        if (call.remaining <= 0 && call.target) due.push_back(std::move(call.callback));
    }
    std::erase_if(_delayed, [](const DelayedCall& call) { return call.remaining <= 0 || !call.target; });
    for (auto& callback : due) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("Delayed call failed: {0}", e.what());
        }
    }
}

// Uses the full list, because the phase lists hold only components with code for a frame phase.
void World::NotifyFocus(bool focused) {
    ForEachLive(_components, [&](Component& c) { Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
}

void World::NotifyPause(bool paused) {
    ForEachLive(_components, [&](Component& c) { Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

// Through ForEachLive, components that are disabled or have not started yet are not told of the
// quit.
void World::NotifyQuit() {
    ForEachLive(_components, [&](Component& c) { Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

}  // namespace Engine
