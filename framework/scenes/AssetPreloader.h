#pragma once
// The assets that the scene being entered wants loaded before it is shown. Its controller requests
// them by id and catalogue address while it is initialized; the context runs the loading routine,
// shows its progress, enters the controller when it is done, and clears it at the start of the
// next scene change, which releases every asset it holds. Ids are unique across asset types.
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetType.h"
#include "engine/core/Weak.h"
#include "engine/tasks/Routine.h"

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Kestra::SceneManagement {

struct LoadingRequest {
    std::string Id;
    std::string Path;  // catalogue address
    const Engine::AssetType* AssetType = nullptr;

    // The text that error lines show.
    std::string ToString() const;
};

class AssetPreloader {
public:
    // A duplicate id (of any type) is a logged warning; the first request stands.
    template <class T>
    void Request(const std::string& id, const std::string& path) {
        Request(id, path, Engine::AssetType::Of<T>());
    }
    // An asset from elsewhere, readable by id like a loaded one; the preloader does not own it.
    template <class T>
    void AddAsset(const std::string& id, T& asset) {
        Store(typeid(T), id, Stored{&asset, {}});
    }
    // The loaded or added asset, or null with a logged error.
    template <class T>
    T* GetAsset(const std::string& id) const {
        return dynamic_cast<T*>(Find(Engine::AssetType::Of<T>(), id));
    }
    // Whether the asset is there: a pending or failed request does not count.
    template <class T>
    bool HasRequest(const std::string& id) const {
        return Has(typeid(T), id);
    }

    bool HasAnyRequest() const { return !_requests.empty(); }
    float Progress() const { return _progress; }  // share of the requests loaded, 0..1
    bool IsDone() const { return _isDone; }

    // The requests one after another, a frame apart; run on the routine scheduler.
    Engine::Routine LoadingProcessSynchronous();
    // Runs the loading routine on the scheduler and waits for it.
    Engine::Routine StartLoadingProcessParallel();
    // Releases every asset and forgets every request and id.
    void Clear();

private:
    struct Stored {
        Engine::Weak<Engine::Trackable> object;
        Engine::AssetHandle<Engine::Trackable> handle;  // empty for added assets
    };
    using AssetMap = std::unordered_map<std::string, Stored>;

    void Request(const std::string& id, const std::string& path, const Engine::AssetType& type);
    void Store(std::type_index type, const std::string& id, Stored&& stored);
    Engine::Trackable* Find(const Engine::AssetType& type, const std::string& id) const;
    bool Has(std::type_index type, const std::string& id) const;

    std::unordered_map<std::type_index, AssetMap> _resourceLookup;
    std::vector<LoadingRequest> _requests;
    std::unordered_set<std::string> _requestLookup;
    float _progress = 0;
    bool _isDone = false;
};

}  // namespace Kestra::SceneManagement

template <>
struct std::hash<Kestra::SceneManagement::LoadingRequest> {
    size_t operator()(const Kestra::SceneManagement::LoadingRequest& request) const {
        return std::hash<std::string>()(request.Id);
    }
};
