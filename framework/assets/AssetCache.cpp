/*
 * Keeps assets in a map by id. Entries arrive directly or after a catalogue load, and both ways
 * end in Store, which keeps the first entry of an id and refuses later ones. Reads pass through
 * Lookup, which leaves the type rule and its message to the derived class.
 */
#include "framework/assets/AssetCache.h"

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <typeinfo>

namespace Kestra::Assets {
using Engine::Log;
using Engine::Trackable;

KeyedAssetCache::~KeyedAssetCache() { lifetime.Cancel(); }

// Erasing an entry also releases the handle it holds. Loads still in flight are not cancelled and
// store their result afterwards.
void KeyedAssetCache::Clear() {
    for (const std::string& id : _tempCacheIds) _cache.erase(id);
    _tempCacheIds.clear();
}

void KeyedAssetCache::CacheObject(const std::string& id, Engine::Weak<Trackable> asset, bool permanent) {
    // The handle stays empty: the cache refers to such an asset only weakly, so the entry can
    // outlast it.
    Store(id, Entry{std::move(asset), {}}, permanent);
}

void KeyedAssetCache::CacheLoaded(const std::string& id, const Engine::AssetType& type,
                                  std::function<void(Trackable*)> setter, bool permanent) {
    // Avoids loading for an id already taken; the setter is then not called. Store checks again,
    // because the id can be taken while a load runs.
    if (HasCache(id)) {
        Log::Error("{0}", DuplicateMessage(id));
        return;
    }
    CacheWhenLoaded(id, Engine::AssetCatalog::Current().LoadAsync(id, type), std::move(setter), permanent).Forget();
}

// The id is taken by value because the coroutine outlives the caller's reference.
Engine::Task<> KeyedAssetCache::CacheWhenLoaded(std::string id, Engine::AssetHandle<Trackable> handle,
                                                std::function<void(Trackable*)> setter, bool permanent) {
    // Cancelled (and so never resumed into a cache that is gone) when the cache goes first.
    co_await handle.Wait(lifetime.Token());
    Trackable* asset = handle.Result();
    // A failed load is stored too, with a null asset: the id counts as taken, and Lookup reports
    // the asset as missing.
    Store(id, Entry{asset, handle}, permanent);
    setter(asset);
}

void KeyedAssetCache::Store(const std::string& id, Entry entry, bool permanent) {
    if (HasCache(id)) {
        Log::Error("{0}", DuplicateMessage(id));
        return;
    }
    _cache.emplace(id, std::move(entry));
    // Listed only after the entry went in, so a refused temporary duplicate can't make Clear erase
    // a permanent entry with the same id.
    if (!permanent) _tempCacheIds.push_back(id);
}

Trackable* KeyedAssetCache::Lookup(const std::string& id, const Engine::AssetType& type) const {
    auto it = _cache.find(id);
    if (it == _cache.end()) {
        Log::Error("No cached asset with id {0}", id);
        return nullptr;
    }
    // The weak reference is resolved on each read, which tells an entry whose asset is gone from
    // an unknown id.
    Trackable* asset = it->second.asset.Get();
    if (!asset) {
        Log::Error("Cached asset does not exist {0}", id);
        return nullptr;
    }
    if (std::string mismatch = TypeMismatch(id, *asset, type); !mismatch.empty()) {
        Log::Error("{0}", mismatch);
        return nullptr;
    }
    return asset;
}

std::string ResourceAssetCache::DuplicateMessage(const std::string& id) const { return "Duplicate caching id " + id; }

std::string ResourceAssetCache::TypeMismatch(const std::string& id, const Trackable& stored,
                                             const Engine::AssetType& type) const {
    if (type.isA(stored)) return {};
    return "Cached asset id " + id + " expects type of " + Engine::TypeName(typeid(stored)) + " but being casted to " +
           type.name;
}

std::string SpriteAtlasCache::DuplicateMessage(const std::string& id) const { return "Dupplicate caching id " + id; }

std::string SpriteAtlasCache::TypeMismatch(const std::string& id, const Trackable& stored,
                                           const Engine::AssetType& type) const {
    // typeid gives the object's actual class, so asking for a base class fails here, though
    // ResourceAssetCache would allow it.
    if (std::type_index(typeid(stored)) == type.type) return {};
    return "Wrong type of cached asset id " + id;
}

}  // namespace Kestra::Assets
