/*
 * Loads scenes through a queue that a before-update handler works off from the front.
 * LoadSceneAsync requests the file and queues an operation; Pump then takes the front one through
 * reading to activation or failure, and goes on to the next only once it is done. An operation
 * whose activation is held therefore holds up those behind it. Listeners are told after each
 * activation, and unload operations finish by frame number alone.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace Engine {
// The source is left with id 0, which no listener has since ids start at 1.
SceneLoadedSubscription::SceneLoadedSubscription(SceneLoadedSubscription&& other) noexcept
    : _manager(std::move(other._manager)), _id(std::exchange(other._id, 0)) {}

SceneLoadedSubscription& SceneLoadedSubscription::operator=(SceneLoadedSubscription&& other) noexcept {
    if (this != &other) {
        // Removes the listener held so far, which would otherwise stay registered with nothing
        // left to remove it.
        Reset();
        _manager = std::move(other._manager);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

// Does nothing to the listeners when the manager is already gone or the subscription is empty, so
// it can be called repeatedly.
void SceneLoadedSubscription::Reset() {
    if (SceneManager* manager = _manager.Get()) manager->RemoveListener(_id);
    _manager.Reset();
    _id = 0;
}

SceneManager::SceneManager(AssetCatalog& catalog)
    : _catalog(catalog),
      _pump(Host::Current().AddPhaseHandler(FramePhase::BeforeUpdate, [this] { Pump(); })) {
}

SceneManager::~SceneManager() {
    // The handler captures `this`, so it must not outlast the manager. Host::Current() has to be
    // the same Host here as in the constructor.
    Host::Current().RemovePhaseHandler(_pump);
}

SceneManager& SceneManager::Current() {
    SceneManager* current = ScopedCurrent<SceneManager>::Get();
    assert(current && "no SceneManager exists");
    return *current;
}

bool SceneManager::Exists() { return ScopedCurrent<SceneManager>::Get() != nullptr; }

bool SceneManager::Contains(const std::string& name) const { return _catalog.Contains(name); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Contains(name)) {
        Log::Error("Scene '{0}' cannot be loaded: the asset catalogue has no such address", name);
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>(name);
    operation->_file = _catalog.LoadAsync<TextAsset>(name);
    // The queue shares ownership, so a caller that drops the returned operation does not cancel
    // the load.
    _loads.push_back(operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    _unloads.push_back({operation, Time::FrameCount()});
    return operation;
}

SceneLoadedSubscription SceneManager::OnSceneLoaded(LoadedListener listener) {
    // The callable is shared so that a listener which unsubscribes itself while running is not
    // destroyed mid-call: Notify's copy still holds it.
    _listeners.push_back({_nextListenerId, std::make_shared<LoadedListener>(std::move(listener))});
    return SceneLoadedSubscription(*this, _nextListenerId++);
}

void SceneManager::RemoveListener(uint64_t id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

// One call can finish several loads, as each finished or failed head lets the next advance at
// once. A load queued by a listener goes to the back, so the front is still `head` when it is
// popped.
void SceneManager::Pump() {
    FinishUnloads();
    // Held: the operation must outlive the listeners its activation calls.
    while (!_loads.empty()) {
        std::shared_ptr<SceneLoadOperation> head = _loads.front();
        Advance(*head);
        if (!head->IsDone()) break;
        _loads.pop_front();
    }
}

// A scene can be read and activated in the same call. A failed read leaves _read false, which
// skips activation.
void SceneManager::Advance(SceneLoadOperation& operation) {
    if (!operation._read) Read(operation);
    if (operation._read && operation._allowSceneActivation) Activate(operation);
}

void SceneManager::Read(SceneLoadOperation& operation) {
    AssetHandle<TextAsset>& file = operation._file;
    // A file half loaded shows as 0.45.
    operation._progress = file.Progress() * SceneLoadOperation::ReadyProgress;
    if (!file.IsDone()) return;
    TextAsset* text = file.Result();
    if (!text) return Fail(operation, file.Error());
    ReadResult<std::vector<ObjectTree>> roots = ReadScene(text->Text(), text->File().generic_string());
    // Comes after ReadScene because `text` belongs to the asset that this handle keeps loaded.
    file.Release();
    if (!roots.Ok()) return Fail(operation, roots.error);
    operation._roots = std::move(roots.value);
    operation._read = true;
    operation._progress = SceneLoadOperation::ReadyProgress;
}

void SceneManager::Activate(SceneLoadOperation& operation) {
    Scene& scene = World::Current().ReplaceActiveScene(operation._sceneName, std::move(operation._roots));
    operation._roots.clear();
    // Set before Notify, so listeners already see the operation as done.
    operation._progress = 1;
    operation._done = true;
    Notify(scene);
}

void SceneManager::Fail(SceneLoadOperation& operation, const std::string& error) {
    Log::Error("Scene '{0}' cannot be loaded: {1}", operation._sceneName, error);
    // Failed() tests for a non-empty error, so an empty reason needs a text of its own. It is
    // copied before the release below, since `error` can come from that handle.
    operation._error = error.empty() ? "the scene file did not load" : error;
    operation._file.Release();
    operation._done = true;
}

// Goes through a copy because listeners may change _listeners while it runs; one added during the
// call first hears of the next scene.
void SceneManager::Notify(Scene& scene) {
    // A listener may unsubscribe itself or others: the ones gone by their turn are skipped.
    std::vector<Listener> listeners = _listeners;
    for (const Listener& listener : listeners) {
        bool live = std::ranges::any_of(_listeners, [&](const Listener& l) { return l.id == listener.id; });
        if (!live) continue;
        try {
            (*listener.call)(scene);
        } catch (const std::exception& e) {
            Log::Error("Scene-loaded listener failed: {0}", e.what());
        }
    }
}

void SceneManager::FinishUnloads() {
    int64_t frame = Time::FrameCount();
    // An unload asked for in frame 7 stays pending for the rest of frame 7 and is done at the
    // first pump of frame 8.
    for (Unload& unload : _unloads)
        if (unload.frame < frame) {
            unload.operation->_progress = 1;
            unload.operation->_done = true;
        }
    std::erase_if(_unloads, [](const Unload& u) { return u.operation->IsDone(); });
}

}  // namespace Engine
