/*
 * Queues asset requests by id, loads them one at a time and keeps the results for lookup by type
 * and id. Three containers cooperate: the pending list, the set of ids already taken, and the
 * stored assets with the handles that keep them loaded. The loading routine moves entries from the
 * first to the last, while the ids stay taken until Clear.
 */
#include "framework/scenes/AssetPreloader.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/tasks/RoutineScheduler.h"

#include <fmt/format.h>

namespace Kestra::SceneManagement {

std::string LoadingRequest::ToString() const {
    return fmt::format(
        "<b>--- Asset preloading request ---</b>\n<b>Asset Id:</b> {0}\n<b>Asset Type:</b> {1}\n"
        "<b>Asset Path:</b> {2}\n",
        Id, AssetType ? AssetType->name : std::string("none"), Path);
}

void AssetPreloader::Request(const std::string& id, const std::string& path, const Engine::AssetType& type) {
    if (_requestLookup.contains(id)) {
        Engine::Log::Warning("Duplicate resource request id " + id + " with path " + path);
        return;
    }
    // Creates the type's map even before anything is loaded, so a lookup that comes too early
    // reports the missing id and not a missing type.
    _resourceLookup[type.type];
    _requestLookup.insert(id);
    // Only the address of the type is kept, so the type object must outlive the request.
    _requests.push_back({id, path, &type});
}

void AssetPreloader::Store(std::type_index type, const std::string& id, Stored&& stored) {
    // An asset already stored under this type and id stays, and the new one is dropped.
    _resourceLookup[type].try_emplace(id, std::move(stored));
    // Marks ids of added assets as taken too, so a later Request for one is refused.
    _requestLookup.insert(id);
}

Engine::Trackable* AssetPreloader::Find(const Engine::AssetType& type, const std::string& id) const {
    auto map = _resourceLookup.find(type.type);
    if (map == _resourceLookup.end()) {
        Engine::Log::Error("There is no preloaded asset of type " + type.name);
        return nullptr;
    }
    auto asset = map->second.find(id);
    if (asset == map->second.end()) {
        Engine::Log::Error("There is no preloaded asset with id " + id);
        return nullptr;
    }
    return asset->second.object.Get();
}

// Logs nothing when the asset is absent, unlike Find.
bool AssetPreloader::Has(std::type_index type, const std::string& id) const {
    if (id.empty()) return false;
    auto map = _resourceLookup.find(type);
    return map != _resourceLookup.end() && map->second.contains(id);
}

Engine::Routine AssetPreloader::LoadingProcessSynchronous() {
    _isDone = false;
    _progress = 0;
    size_t loaded = 0;
    // By index, on copies: nothing may hold into the list across a suspension.
    for (size_t i = 0; i < _requests.size(); ++i) {
        LoadingRequest request = _requests[i];
        Engine::AssetHandle<Engine::Trackable> handle =
            Engine::AssetCatalog::Current().LoadAsync(request.Path, *request.AssetType);
        // Named: GCC 12 destroys a temporary made inside a co_await expression twice.
        Engine::WaitForCondition done([&handle] { return handle.IsDone(); });
        co_await done;
        // The handle is stored beside the object because dropping it would release the asset.
        if (Engine::Trackable* object = handle.Result())
            Store(request.AssetType->type, request.Id, Stored{object, std::move(handle)});
        else
            Engine::Log::Error("Asset preloading failed. Please ensure resource path is correct " + request.ToString());
        ++loaded;
        // Failed loads count as well: one ended of four gives 0.25, and the share still reaches 1.
        _progress = float(loaded) / float(_requests.size());
        co_await Engine::WaitForNextFrame{};
    }
    _requests.clear();
    _isDone = true;
}

// The requests still load one after another, since this runs that same routine.
Engine::Routine AssetPreloader::StartLoadingProcessParallel() {
    co_await Engine::Host::Current().Routines().Run(LoadingProcessSynchronous());
}

void AssetPreloader::Clear() {
    // Dropping the handles is the catalogue's release.
    _requests.clear();
    _requestLookup.clear();
    _resourceLookup.clear();
}

}  // namespace Kestra::SceneManagement
