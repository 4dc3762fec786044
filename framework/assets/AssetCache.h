#pragma once
// Assets kept by a string id, apart from the catalogue's own bookkeeping: permanent entries, and
// temporary ones that Clear drops. Reads check the asset's class and log why they yield nothing.
//   cache.CacheAsset<Engine::TextAsset>("intro", text, /*permanent=*/false);
//   Engine::Weak<Engine::TextAsset> intro = cache.GetCache<Engine::TextAsset>("intro");
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetType.h"
#include "engine/core/Weak.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kestra::Assets {

class IAssetCache {
public:
    virtual ~IAssetCache() = default;

    template <class T>
    void CacheAsset(const std::string& id, Engine::Weak<T> asset, bool permanent) {
        CacheObject(id, Engine::Weak<Engine::Trackable>(asset), permanent);
    }
    // Loads the catalogue address `id`, caches what it gave (empty when it failed) and hands it to `setter`.
    template <class T>
    void CacheAssetAsync(const std::string& id, std::function<void(Engine::Weak<T>)> setter, bool permanent) {
        CacheLoaded(
            id, Engine::AssetType::Of<T>(),
            [setter = std::move(setter)](Engine::Trackable* asset) {
                if (setter) setter(Engine::Weak<T>(dynamic_cast<T*>(asset)));
            },
            permanent);
    }
    template <class T>
    bool TryGetCache(const std::string& id, Engine::Weak<T>& asset) const {
        asset = dynamic_cast<T*>(Lookup(id, Engine::AssetType::Of<T>()));
        return asset.Get() != nullptr;
    }
    template <class T>
    Engine::Weak<T> GetCache(const std::string& id) const {
        return Engine::Weak<T>(dynamic_cast<T*>(Lookup(id, Engine::AssetType::Of<T>())));
    }
    // Whether the id is taken (an entry whose asset is gone counts).
    virtual bool HasCache(const std::string& id) const = 0;
    // Drops the temporary entries; permanent ones stay.
    virtual void Clear() = 0;

protected:
    virtual void CacheObject(const std::string& id, Engine::Weak<Engine::Trackable> asset, bool permanent) = 0;
    virtual void CacheLoaded(const std::string& id, const Engine::AssetType& type,
                             std::function<void(Engine::Trackable*)> setter, bool permanent) = 0;
    // The asset under `id` when it may be read as `type`; null (with an error line) otherwise.
    virtual Engine::Trackable* Lookup(const std::string& id, const Engine::AssetType& type) const = 0;
};

// The shared body of both caches; they differ in their log texts and in how strict a read is.
class KeyedAssetCache : public IAssetCache {
public:
    ~KeyedAssetCache() override;
    KeyedAssetCache(const KeyedAssetCache&) = delete;
    KeyedAssetCache& operator=(const KeyedAssetCache&) = delete;

    bool HasCache(const std::string& id) const override { return _cache.contains(id); }
    void Clear() override;

protected:
    explicit KeyedAssetCache(size_t temporaryRoom) { _tempCacheIds.reserve(temporaryRoom); }

    virtual std::string DuplicateMessage(const std::string& id) const = 0;
    // The error line when `stored` may not be read as `type`; empty when it may.
    virtual std::string TypeMismatch(const std::string& id, const Engine::Trackable& stored,
                                     const Engine::AssetType& type) const = 0;

private:
    struct Entry {
        Engine::Weak<Engine::Trackable> asset;
        // Set for assets the cache loaded itself: it holds them while the entry lives.
        Engine::AssetHandle<Engine::Trackable> handle;
    };

    void CacheObject(const std::string& id, Engine::Weak<Engine::Trackable> asset, bool permanent) override;
    void CacheLoaded(const std::string& id, const Engine::AssetType& type,
                     std::function<void(Engine::Trackable*)> setter, bool permanent) override;
    Engine::Trackable* Lookup(const std::string& id, const Engine::AssetType& type) const override;
    void Store(const std::string& id, Entry entry, bool permanent);
    Engine::Task<> CacheWhenLoaded(std::string id, Engine::AssetHandle<Engine::Trackable> handle,
                                   std::function<void(Engine::Trackable*)> setter, bool permanent);

    std::unordered_map<std::string, Entry> _cache;
    std::vector<std::string> _tempCacheIds;
    Engine::CancellationSource lifetime;  // ends the loads in flight when the cache goes
};

// A read may take an asset as any of its base classes.
class ResourceAssetCache final : public KeyedAssetCache {
public:
    ResourceAssetCache() : KeyedAssetCache(100) {}

private:
    std::string DuplicateMessage(const std::string& id) const override;
    std::string TypeMismatch(const std::string& id, const Engine::Trackable& stored,
                             const Engine::AssetType& type) const override;
};

// A read must name the asset's exact class. Kept beside the sprite atlas it was made for.
class SpriteAtlasCache final : public KeyedAssetCache {
public:
    explicit SpriteAtlasCache(Engine::Weak<Engine::SpriteAsset> atlas)
        : KeyedAssetCache(30), _atlas(std::move(atlas)) {}

    Engine::Weak<Engine::SpriteAsset> Atlas() const { return _atlas; }

private:
    std::string DuplicateMessage(const std::string& id) const override;
    std::string TypeMismatch(const std::string& id, const Engine::Trackable& stored,
                             const Engine::AssetType& type) const override;

    Engine::Weak<Engine::SpriteAsset> _atlas;
};

}  // namespace Kestra::Assets
