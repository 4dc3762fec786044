#include "engine/core/World.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"

#include <cassert>
#include <exception>

namespace Engine {
namespace {
World* current = nullptr;
}

World::World()
    : activeScene_(std::make_unique<Scene>("Untitled")),
      persistentScene_(std::make_unique<Scene>("SurvivesSceneLoads")),
      previous_(current) {
    current = this;
}

World::~World() {
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()})
        while (!scene->roots_.empty()) DestroyNow(*scene->roots_.back());
    // Whatever is still listed lives outside the scenes (templates); it must not call back here.
    for (Component* c : components_)
        if (c) c->world_ = nullptr;
    current = previous_;
}

World& World::Current() {
    assert(current && "no World exists");
    return *current;
}

bool World::Exists() { return current != nullptr; }

Scene& World::ReplaceActiveScene(std::string name) {
    std::unique_ptr<Scene> old = std::move(activeScene_);
    activeScene_ = std::make_unique<Scene>(std::move(name));
    while (!old->roots_.empty()) DestroyNow(*old->roots_.back());
    return *activeScene_;
}

Scene& World::ReplaceActiveScene(std::string name, std::vector<std::unique_ptr<GameObject>> roots) {
    Scene& scene = ReplaceActiveScene(std::move(name));
    // Weak: an Awake may destroy another root at once.
    std::vector<Weak<GameObject>> waking;
    for (std::unique_ptr<GameObject>& root : roots) {
        waking.emplace_back(root.get());
        scene.AdoptRoot(std::move(root));
    }
    for (Weak<GameObject>& root : waking)
        if (GameObject* object = root.Get()) object->RefreshActiveInHierarchy();
    return scene;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    if (parent)
        parent->Owner().AdoptChild(std::move(object), parent->ChildCount());
    else
        activeScene_->AdoptRoot(std::move(object));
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
    copy.activeSelf_ = source.activeSelf_;
    const Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (auto& c : source.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> clone = c->Clone();
        map.Add(c.get(), clone.get());
        copy.Attach(std::move(clone));
    }
    for (auto& child : source.children_) {
        if (child->pendingDestroy_) continue;
        auto childCopy = std::make_unique<GameObject>(child->Name());
        map.Add(child.get(), childCopy.get());
        GameObject& ref = *childCopy;
        copy.AdoptChild(std::move(childCopy), copy.children_.size());
        CopyChildren(*child, ref, map);
    }
}

GameObject& World::Instantiate(const GameObject& source, Transform* parent) {
    std::unique_ptr<GameObject> copy = CopyTree(source);
    GameObject& ref = *copy;
    if (parent)
        parent->Owner().AdoptChild(std::move(copy), parent->ChildCount());
    else
        activeScene_->AdoptRoot(std::move(copy));
    ref.RefreshActiveInHierarchy();
    return ref;
}

std::unique_ptr<GameObject> World::CloneDetached(const GameObject& source) { return CopyTree(source); }

void World::Destroy(GameObject& object) {
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    pendingObjectDestroy_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    pendingComponentDestroy_.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void World::RunDestroyCallbacks(GameObject& object) {
    object.pendingDestroy_ = true;
    for (size_t i = 0; i < object.children_.size(); ++i) RunDestroyCallbacks(*object.children_[i]);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        OnDeactivated(c);
        c.destroyed_ = true;
        if (c.awoken_) Guard(c, "OnDestroy", &Component::OnDestroy);
    }
    object.activeInHierarchy_ = false;
}

void World::DestroyNow(GameObject& object) {
    RunDestroyCallbacks(object);
    if (object.parent_ || object.scene_) {
        std::unique_ptr<GameObject> owned = object.Detach();
        owned.reset();
    }
}

bool World::Listed(const Component& c, bool includeInactive) const {
    if (c.destroyed_ || !c.owner_->InScene()) return false;
    return includeInactive || c.IsActiveAndEnabled();
}

void World::Guard(Component& component, const char* callback, void (Component::*method)()) {
    Guard(component, callback, [&] { (component.*method)(); });
}

template <class F>
void World::Guard(Component& component, const char* callback, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{0} of {1} failed: {2}", callback, component.owner_->Name(), e.what());
    }
}

const std::vector<World::TypedMatch>& World::Matches(std::type_index type, void* (*cast)(Component*)) const {
    TypedMatches& entry = matches_[type];
    if (entry.version != version_) {
        entry.matches.clear();
        for (Component* c : components_)
            if (void* typed = c ? cast(c) : nullptr) entry.matches.push_back({c, typed});
        entry.version = version_;
    }
    return entry.matches;
}

void World::Register(Component& component) {
    ++version_;
    component.world_ = this;
    component.worldIndex_ = components_.size();
    components_.push_back(&component);
}

void World::Unregister(Component& component) {
    if (component.world_ != this) return;
    ++version_;
    components_[component.worldIndex_] = nullptr;
    component.world_ = nullptr;
    component.worldIndex_ = SIZE_MAX;
    hasHoles_ = true;
}

void World::OnActivated(Component& c) {
    if (c.destroyed_ || !c.owner_->ActiveInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guard(c, "Awake", &Component::Awake);
    }
    // Awake may have disabled the component or deactivated its object.
    if (!c.enabled_ || c.onEnableCalled_ || !c.owner_->ActiveInHierarchy()) return;
    c.onEnableCalled_ = true;
    Guard(c, "OnEnable", &Component::OnEnable);
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void World::OnDeactivated(Component& c) {
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    Guard(c, "OnDisable", &Component::OnDisable);
}

template <class F>
void World::ForEachLive(F&& f) {
    // Components added during the loop wait for the next frame.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->onEnableCalled_ && c->started_ && !c->destroyed_) f(*c);
    }
}

void World::RunStartAndUpdate() {
    starting_.swap(pendingStart_);
    for (Weak<Component>& weak : starting_) {
        Component* c = weak.Get();
        if (!c || c->started_ || !c->onEnableCalled_ || c->destroyed_) continue;
        c->started_ = true;
        Guard(*c, "Start", &Component::Start);
    }
    starting_.clear();
    ForEachLive([&](Component& c) { Guard(c, "Update", &Component::Update); });
}

void World::RunLateUpdate() {
    ForEachLive([&](Component& c) { Guard(c, "LateUpdate", &Component::LateUpdate); });
}

void World::RunEndOfFrame() {
    ForEachLive([&](Component& c) { Guard(c, "OnEndOfFrame", &Component::OnEndOfFrame); });
    // Destruction callbacks may destroy more; keep going until nothing is pending.
    while (!pendingObjectDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Weak<Component>> components;
        components.swap(pendingComponentDestroy_);
        for (Weak<Component>& weak : components) {
            Component* c = weak.Get();
            if (!c || c->destroyed_) continue;
            OnDeactivated(*c);
            c->destroyed_ = true;
            if (c->awoken_) Guard(*c, "OnDestroy", &Component::OnDestroy);
            // Out of the world's list before it is freed: the next phase would read it.
            Unregister(*c);
            auto& list = c->owner_->components_;
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
        std::vector<Weak<GameObject>> objects;
        objects.swap(pendingObjectDestroy_);
        for (Weak<GameObject>& weak : objects)
            if (GameObject* o = weak.Get()) DestroyNow(*o);
    }
    Compact();
}

void World::Compact() {
    if (!hasHoles_) return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    hasHoles_ = false;
}

void World::Invoke(Weak<Trackable> target, float seconds, std::function<void()> callback) {
    delayed_.push_back({std::move(target), seconds, std::move(callback)});
}

void World::RunDelayedCalls(float scaledDelta) {
    size_t count = delayed_.size();
    std::vector<std::function<void()>> due;
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& call = delayed_[i];
        call.remaining -= scaledDelta;
        if (call.remaining <= 0 && call.target) due.push_back(std::move(call.callback));
    }
    std::erase_if(delayed_, [](const DelayedCall& call) { return call.remaining <= 0 || !call.target; });
    for (auto& callback : due) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("Delayed call failed: {0}", e.what());
        }
    }
}

void World::NotifyFocus(bool focused) {
    ForEachLive([&](Component& c) { Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
}

void World::NotifyPause(bool paused) {
    ForEachLive([&](Component& c) { Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void World::NotifyQuit() {
    ForEachLive([&](Component& c) { Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

}  // namespace Engine
