/*
 * Keeps requests in two levels, first by asset type and then by address, so one address can hold a
 * separate request for each type. Disposal walks down both levels to the requests themselves.
 */
#include "framework/assets/RequestCache.h"

namespace Quill::Games::AssetManagement {

void RequestTypeCache::Cache(std::shared_ptr<IAssetRequest> request) {
    // A new address gets a null slot here, which is why the slot is tested before it is disposed.
    std::shared_ptr<IAssetRequest>& slot = requests[request->Address()];
    // Caching the same request again must not dispose it, as it stays in use.
    if (slot && slot != request) slot->Dispose();
    slot = std::move(request);
}

std::shared_ptr<IAssetRequest> RequestTypeCache::Get(const std::string& address) const {
    auto it = requests.find(address);
    return it == requests.end() ? nullptr : it->second;
}

void RequestTypeCache::Dispose() {
    // Taken out first: disposing ends loads in flight, whose waiters may come back here.
    auto disposing = std::move(requests);
    requests.clear();
    for (auto& [address, request] : disposing) request->Dispose();
}

void RequestCache::Cache(const Engine::AssetType& type, std::shared_ptr<IAssetRequest> request) {
    // The inner cache is made on the first request of its type.
    std::unique_ptr<RequestTypeCache>& cache = caches[type.type];
    if (!cache) cache = std::make_unique<RequestTypeCache>();
    cache->Cache(std::move(request));
}

std::shared_ptr<IAssetRequest> RequestCache::Get(const Engine::AssetType& type, const std::string& address) const {
    auto it = caches.find(type.type);
    return it == caches.end() ? nullptr : it->second->Get(address);
}

void RequestCache::Dispose() {
    auto disposing = std::move(caches);
    caches.clear();
    for (auto& [type, cache] : disposing) cache->Dispose();
}

}  // namespace Quill::Games::AssetManagement
