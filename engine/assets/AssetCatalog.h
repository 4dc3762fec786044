#pragma once
// The game's addressable content: a content root with a catalogue file that lists each asset's
// address, type, file and labels, e.g.
//   { "assets": [ { "address": "ChoiceView", "type": "template", "file": "templates/ChoiceView.json" },
//                 { "address": "Coin", "type": "data", "dataType": "ShopItemData", "file": "shop/coin.json",
//                   "labels": ["shop"] } ] }
// Types: template, text, sprite, soundGroup, skeleton, data. Loads by address or by label are
// asynchronous: they complete on a later frame, on the main thread (the catalogue steps them in the
// Host's before-update phase, one asset per load and frame), with progress and, on failure, an
// error that names the file and the key or line. Bad content fails its own load only. A template
// comes with the assets its components name by address (ComponentType::AssetRef), read in its
// step; it keeps them in memory, and any of them that fails to load fails the template.
#include "engine/core/ScopedCurrent.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/PackagedResources.h"
#include "engine/assets/ReadResult.h"
#include "engine/loop/Host.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

struct CatalogEntry;

struct CatalogSettings {
    std::filesystem::path root = "content";
    std::string catalogFile = "catalog.json";  // inside the root
    std::string resourceFolder = "resources";  // inside the root: the packaged text resources
};

class AssetCatalog {
public:
    // Reads the catalogue file (its problems go to the log). Lives inside one Host.
    explicit AssetCatalog(CatalogSettings settings = {});
    ~AssetCatalog();
    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

    // The most recently created catalogue that still exists.
    static AssetCatalog& Current();
    static bool Exists();

    // T is GameObject for a template (its root object) or the asset class (TextAsset, a data
    // asset class, ...); an asset of another type fails the load.
    template <class T>
    AssetHandle<T> LoadAsync(const std::string& address) {
        return AssetHandle<T>(StartAddress(address, AssetType::Of<T>()));
    }
    // Every asset carrying the label, in catalogue order; each must be a T.
    template <class T>
    AssetHandle<T> LoadByLabelAsync(const std::string& label) {
        return AssetHandle<T>(StartLabel(label, AssetType::Of<T>()));
    }
    AssetHandle<Trackable> LoadAsync(const std::string& address, const AssetType& type) {
        return AssetHandle<Trackable>(StartAddress(address, type));
    }

    bool Contains(const std::string& address) const;
    // Every address, in the catalogue file's order.
    std::vector<std::string> Addresses() const;
    // Whether some handle holds the asset in memory now.
    bool IsLoaded(const std::string& address) const;

    const PackagedResources& Resources() const { return _resources; }
    const CatalogSettings& Settings() const { return _settings; }

private:
    std::shared_ptr<LoadOperation> StartAddress(const std::string& address, const AssetType& type);
    std::shared_ptr<LoadOperation> StartLabel(const std::string& label, const AssetType& type);
    std::shared_ptr<LoadOperation> Start(std::vector<size_t> entries, std::string error, const AssetType& type);
    const CatalogEntry* Find(const std::string& address) const;
    void Pump();
    void Step(LoadOperation& operation);
    void Fail(LoadOperation& operation, std::string error);
    // The asset of the entry: the one in memory, or a new one read from its file.
    ReadResult<std::shared_ptr<Asset>> Obtain(const CatalogEntry& entry);
    // Loads the assets that the template's components name and hands them over; returns the
    // first problem, or "".
    std::string LoadDependencies(const CatalogEntry& entry, TemplateAsset& asset);
    std::string LoadDependency(const std::string& address, const AssetType& type, std::shared_ptr<Asset>& asset);

    CatalogSettings _settings;
    std::vector<CatalogEntry> _entries;
    std::unordered_map<std::string, size_t> _byAddress;
    std::unordered_map<std::string, std::weak_ptr<Asset>> _loaded;
    std::vector<std::weak_ptr<LoadOperation>> _pending;
    std::vector<std::string> _obtaining;  // the addresses being read, innermost last: cycles fail
    PackagedResources _resources;
    Host::HandlerId _pump;
    ScopedCurrent<AssetCatalog> _current{*this};
};

}  // namespace Engine
