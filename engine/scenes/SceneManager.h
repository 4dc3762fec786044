#pragma once
// Scenes are content files ({"roots": [...]}, see ObjectReader.h) listed in the asset catalogue as
// text assets whose address is the scene's name. A load replaces the active scene: objects marked
// to survive scene loads stay, every other object of the old scene is destroyed when the new one
// becomes active.
//
// Loads advance in the Host's before-update phase, after the catalogue, one at a time in the order
// asked for. Activation, and the scene-loaded notification right after it, therefore happen
// between two frames: the new objects have woken (Awake, OnEnable) when listeners hear of the
// scene, and start (Start, Update) later in the same frame.
#include "engine/core/ScopedCurrent.h"
#include "engine/core/Weak.h"
#include "engine/loop/Host.h"
#include "engine/scenes/SceneLoadOperation.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AssetCatalog;
class Scene;
class SceneManager;

// A scene-loaded listener; it is removed when this goes.
class [[nodiscard]] SceneLoadedSubscription {
public:
    SceneLoadedSubscription() = default;
    SceneLoadedSubscription(SceneLoadedSubscription&& other) noexcept;
    SceneLoadedSubscription& operator=(SceneLoadedSubscription&& other) noexcept;
    ~SceneLoadedSubscription() { Reset(); }

    void Reset();

private:
    friend class SceneManager;
    SceneLoadedSubscription(SceneManager& manager, uint64_t id) : _manager(&manager), _id(id) {}
    Weak<SceneManager> _manager;
    uint64_t _id = 0;
};

class SceneManager : public Trackable {
public:
    // Lives inside one Host, after the catalogue it reads scenes from.
    explicit SceneManager(AssetCatalog& catalog);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The most recently created manager that still exists.
    static SceneManager& Current();
    static bool Exists();

    // Whether the catalogue has an asset at that name (whether it reads as a scene shows on load).
    bool Contains(const std::string& name) const;
    // Starts loading the scene. An unknown name is a logged error: null comes back and the active
    // scene stays. A file that does not read as a scene fails its operation the same way.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Done on the next frame. Assets go as soon as their last handle does, so nothing unreferenced
    // is left to free by then; the operation is the frame boundary that callers wait on.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    using LoadedListener = std::function<void(Scene&)>;
    // Called with the new active scene right after each activation.
    SceneLoadedSubscription OnSceneLoaded(LoadedListener listener);

private:
    friend class SceneLoadedSubscription;
    struct Listener {
        uint64_t id;
        std::shared_ptr<LoadedListener> call;
    };
    struct Unload {
        std::shared_ptr<AsyncOperation> operation;
        int64_t frame;
    };

    void Pump();
    void Advance(SceneLoadOperation& operation);
    void Read(SceneLoadOperation& operation);
    void Activate(SceneLoadOperation& operation);
    void Fail(SceneLoadOperation& operation, const std::string& error);
    void Notify(Scene& scene);
    void FinishUnloads();
    void RemoveListener(uint64_t id);

    AssetCatalog& _catalog;
    std::deque<std::shared_ptr<SceneLoadOperation>> _loads;
    std::vector<Unload> _unloads;
    std::vector<Listener> _listeners;
    uint64_t _nextListenerId = 1;
    Host::HandlerId _pump;
    ScopedCurrent<SceneManager> _current{*this};
};

}  // namespace Engine
