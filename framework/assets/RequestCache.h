#pragma once
// The requests one loader made, by asset type and address, kept until the loader is disposed.
#include "framework/assets/AssetRequest.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Quill::Games::AssetManagement {

// The requests of one asset type, by exact address.
class RequestTypeCache {
public:
    RequestTypeCache() { requests.reserve(5); }
    ~RequestTypeCache() { Dispose(); }
    RequestTypeCache(const RequestTypeCache&) = delete;
    RequestTypeCache& operator=(const RequestTypeCache&) = delete;

    // Replaces (and disposes) an earlier request of the same address.
    void Cache(std::shared_ptr<IAssetRequest> request);
    std::shared_ptr<IAssetRequest> Get(const std::string& address) const;
    // Disposes every request and forgets them.
    void Dispose();

private:
    std::unordered_map<std::string, std::shared_ptr<IAssetRequest>> requests;
};

class RequestCache {
public:
    RequestCache() { caches.reserve(5); }
    ~RequestCache() { Dispose(); }
    RequestCache(const RequestCache&) = delete;
    RequestCache& operator=(const RequestCache&) = delete;

    void Cache(const Engine::AssetType& type, std::shared_ptr<IAssetRequest> request);
    // The request, or null.
    std::shared_ptr<IAssetRequest> Get(const Engine::AssetType& type, const std::string& address) const;
    bool HasCache(const Engine::AssetType& type, const std::string& address) const {
        return Get(type, address) != nullptr;
    }
    bool IsEmpty() const { return caches.empty(); }
    void Dispose();

private:
    std::unordered_map<std::type_index, std::unique_ptr<RequestTypeCache>> caches;
};

}  // namespace Quill::Games::AssetManagement
