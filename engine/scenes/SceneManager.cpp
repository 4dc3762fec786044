#include "engine/scenes/SceneManager.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace Engine {
namespace {
SceneManager* current = nullptr;
}

SceneLoadedSubscription::SceneLoadedSubscription(SceneLoadedSubscription&& other) noexcept
    : manager_(std::move(other.manager_)), id_(std::exchange(other.id_, 0)) {}

SceneLoadedSubscription& SceneLoadedSubscription::operator=(SceneLoadedSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        manager_ = std::move(other.manager_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void SceneLoadedSubscription::Reset() {
    if (SceneManager* manager = manager_.Get()) manager->RemoveListener(id_);
    manager_.Reset();
    id_ = 0;
}

SceneManager::SceneManager(AssetCatalog& catalog)
    : catalog_(catalog),
      pump_(Host::Current().AddPhaseHandler(FramePhase::BeforeUpdate, [this] { Pump(); })),
      previous_(current) {
    current = this;
}

SceneManager::~SceneManager() {
    Host::Current().RemovePhaseHandler(pump_);
    current = previous_;
}

SceneManager& SceneManager::Current() {
    assert(current && "no SceneManager exists");
    return *current;
}

bool SceneManager::Exists() { return current != nullptr; }

bool SceneManager::Contains(const std::string& name) const { return catalog_.Contains(name); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Contains(name)) {
        Log::Error("Scene '{0}' cannot be loaded: the asset catalogue has no such address", name);
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>(name);
    operation->file_ = catalog_.LoadAsync<TextAsset>(name);
    loads_.push_back(operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    unloads_.push_back({operation, Time::FrameCount()});
    return operation;
}

SceneLoadedSubscription SceneManager::OnSceneLoaded(LoadedListener listener) {
    listeners_.push_back({nextListenerId_, std::make_shared<LoadedListener>(std::move(listener))});
    return SceneLoadedSubscription(*this, nextListenerId_++);
}

void SceneManager::RemoveListener(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void SceneManager::Pump() {
    FinishUnloads();
    // Held: the operation must outlive the listeners its activation calls.
    while (!loads_.empty()) {
        std::shared_ptr<SceneLoadOperation> head = loads_.front();
        Advance(*head);
        if (!head->IsDone()) break;
        loads_.pop_front();
    }
}

void SceneManager::Advance(SceneLoadOperation& operation) {
    if (!operation.read_) Read(operation);
    if (operation.read_ && operation.allowSceneActivation_) Activate(operation);
}

void SceneManager::Read(SceneLoadOperation& operation) {
    AssetHandle<TextAsset>& file = operation.file_;
    operation.progress_ = file.Progress() * SceneLoadOperation::ReadyProgress;
    if (!file.IsDone()) return;
    TextAsset* text = file.Result();
    if (!text) return Fail(operation, file.Error());
    ReadResult<std::vector<ObjectTree>> roots = ReadScene(text->Text(), text->File().generic_string());
    file.Release();
    if (!roots.Ok()) return Fail(operation, roots.error);
    operation.roots_ = std::move(roots.value);
    operation.read_ = true;
    operation.progress_ = SceneLoadOperation::ReadyProgress;
}

void SceneManager::Activate(SceneLoadOperation& operation) {
    Scene& scene = World::Current().ReplaceActiveScene(operation.sceneName_, std::move(operation.roots_));
    operation.roots_.clear();
    operation.progress_ = 1;
    operation.done_ = true;
    Notify(scene);
}

void SceneManager::Fail(SceneLoadOperation& operation, const std::string& error) {
    Log::Error("Scene '{0}' cannot be loaded: {1}", operation.sceneName_, error);
    operation.error_ = error.empty() ? "the scene file did not load" : error;
    operation.file_.Release();
    operation.done_ = true;
}

void SceneManager::Notify(Scene& scene) {
    // A listener may unsubscribe itself or others: the ones gone by their turn are skipped.
    std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
        bool live = std::ranges::any_of(listeners_, [&](const Listener& l) { return l.id == listener.id; });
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
    for (Unload& unload : unloads_)
        if (unload.frame < frame) {
            unload.operation->progress_ = 1;
            unload.operation->done_ = true;
        }
    std::erase_if(unloads_, [](const Unload& u) { return u.operation->IsDone(); });
}

}  // namespace Engine
