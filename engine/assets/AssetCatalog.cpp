/*
 * Runs the loads of catalogued assets, from the request to the finished or failed operation. A
 * request only queues a LoadOperation; the before-update handler later calls Pump, which steps
 * each waiting operation by one asset. Step gets that asset through Obtain, which shares a copy
 * still in memory or reads the file and, for a template, the assets its components name. Both the
 * queue and the table of loaded assets hold weak pointers, so handles and templates decide what
 * stays alive. Every outcome reaches waiters through Notify, after the status has been set.
 */
#include "engine/assets/AssetCatalog.h"

#include "engine/assets/AssetReferences.h"
#include "engine/assets/CatalogEntry.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>

namespace Engine {
AssetCatalog::AssetCatalog(CatalogSettings settings)
    : _settings(std::move(settings)),
      _resources(_settings.root / _settings.resourceFolder),
      _pump(Host::Current().AddPhaseHandler(FramePhase::BeforeUpdate, [this] { Pump(); })) {
    CatalogFile file = ReadCatalogFile(_settings.root, _settings.catalogFile);
    for (const std::string& problem : file.problems) Log::Error("Asset catalogue: {0}", problem);
    _entries = std::move(file.entries);
    // The map holds positions in _entries, and Find hands out pointers into it, so the list must
    // not change after construction.
    for (size_t i = 0; i < _entries.size(); ++i) _byAddress.emplace(_entries[i].address, i);
}

AssetCatalog::~AssetCatalog() {
    // The handler captured this object, so it must be gone before the members are.
    Host::Current().RemovePhaseHandler(_pump);
    // Nothing would step these any more: end them, so that no waiter waits forever.
    for (size_t i = 0; i < _pending.size(); ++i)
        if (auto operation = _pending[i].lock(); operation && !operation->IsDone())
            Fail(*operation, "The asset catalogue was closed before the load ended");
}

AssetCatalog& AssetCatalog::Current() {
    AssetCatalog* current = ScopedCurrent<AssetCatalog>::Get();
    assert(current && "no AssetCatalog exists");
    return *current;
}

bool AssetCatalog::Exists() { return ScopedCurrent<AssetCatalog>::Get() != nullptr; }

bool AssetCatalog::Contains(const std::string& address) const { return Find(address) != nullptr; }

std::vector<std::string> AssetCatalog::Addresses() const {
    std::vector<std::string> addresses;
    for (const CatalogEntry& entry : _entries) addresses.push_back(entry.address);
    return addresses;
}

// An entry in _loaded can outlive its asset, so the key alone proves nothing and the weak pointer
// has to be asked.
bool AssetCatalog::IsLoaded(const std::string& address) const {
    auto it = _loaded.find(address);
    return it != _loaded.end() && !it->second.expired();
}

const CatalogEntry* AssetCatalog::Find(const std::string& address) const {
    auto it = _byAddress.find(address);
    return it == _byAddress.end() ? nullptr : &_entries[it->second];
}

// An unknown address still gives an operation, one that fails when stepped, so callers handle a
// wrong address and a bad file in the same way.
std::shared_ptr<LoadOperation> AssetCatalog::StartAddress(const std::string& address, const AssetType& type) {
    auto it = _byAddress.find(address);
    if (it == _byAddress.end())
        return Start({},
                     "Unknown asset address '" + address + "' (not in " +
                         (_settings.root / _settings.catalogFile).generic_string() + ")",
                     type);
    return Start({it->second}, {}, type);
}

std::shared_ptr<LoadOperation> AssetCatalog::StartLabel(const std::string& label, const AssetType& type) {
    std::vector<size_t> entries;
    // Walking _entries from the front keeps the results in catalogue order.
    for (size_t i = 0; i < _entries.size(); ++i)
        if (std::ranges::find(_entries[i].labels, label) != _entries[i].labels.end()) entries.push_back(i);
    if (entries.empty()) return Start({}, "No asset carries the label '" + label + "'", type);
    return Start(std::move(entries), {}, type);
}

std::shared_ptr<LoadOperation> AssetCatalog::Start(std::vector<size_t> entries, std::string error,
                                                   const AssetType& type) {
    auto operation = std::make_shared<LoadOperation>(type);
    operation->_entries = std::move(entries);
    operation->_error = std::move(error);  // reported when the load ends, on a later frame like any other
    operation->_startFrame = Time::FrameCount();
    // The queue holds the operation weakly: if the caller drops its last handle before the end,
    // the load is abandoned.
    _pending.push_back(operation);
    return operation;
}

void AssetCatalog::Pump() {
    int64_t frame = Time::FrameCount();
    // Indexes: a resumed waiter may start new loads (they begin next frame).
    for (size_t i = 0; i < _pending.size(); ++i) {
        // This shared pointer keeps the operation alive through Step, even if a waiter resumed
        // there releases the last handle.
        std::shared_ptr<LoadOperation> operation = _pending[i].lock();
        // A load started in frame 10 takes its first step in frame 11 at the earliest, so the
        // caller has time to begin waiting.
        if (operation && !operation->IsDone() && operation->_startFrame < frame) Step(*operation);
    }
    // Finished and abandoned loads are removed only after the loop, since removing them inside it
    // would shift the indexes.
    std::erase_if(_pending, [](const std::weak_ptr<LoadOperation>& weak) {
        auto operation = weak.lock();
        return !operation || operation->IsDone();
    });
}

void AssetCatalog::Step(LoadOperation& operation) {
    // This check must come first: an operation started with an error has no entries, so the lookup
    // below would be out of range.
    if (!operation._error.empty()) return Fail(operation, operation._error);
    const CatalogEntry& entry = _entries[operation._entries[operation._next]];
    if (!entry.problem.empty()) return Fail(operation, entry.problem);
    ReadResult<std::shared_ptr<Asset>> asset = Obtain(entry);
    if (!asset.Ok()) return Fail(operation, asset.error);
    // The view is a plain pointer into the asset, for a template its root object. The shared
    // pointer stored in _assets keeps it valid.
    Trackable* object = operation._type.view(*asset.value);
    if (!object)
        return Fail(operation, entry.shownFile + ": the asset '" + entry.address + "' is a " + KindName(entry.kind) +
                                   ", not a " + operation._type.name);
    operation._assets.push_back(std::move(asset.value));
    operation._objects.push_back(object);
    ++operation._next;
    // With three entries, progress goes 1/3, 2/3, 1 over three steps, and only the last one sets
    // Succeeded.
    operation._progress = float(operation._next) / float(operation._entries.size());
    if (operation._next == operation._entries.size()) operation._status = LoadStatus::Succeeded;
    // Watchers look at IsDone and Progress when called, so both must be up to date by now.
    operation.Notify();
}

void AssetCatalog::Fail(LoadOperation& operation, std::string error) {
    Log::Error("Asset load failed: {0}", error);
    operation._error = std::move(error);
    // A load succeeds as a whole or not at all: one bad asset in a label load also lets go of
    // those already read.
    operation._assets.clear();
    operation._objects.clear();
    operation._status = LoadStatus::Failed;
    operation.Notify();
}

ReadResult<std::shared_ptr<Asset>> AssetCatalog::Obtain(const CatalogEntry& entry) {
    using Result = ReadResult<std::shared_ptr<Asset>>;
    // An expired pointer means that nobody holds the asset any more, so the file is read again and
    // the entry replaced below.
    if (auto it = _loaded.find(entry.address); it != _loaded.end())
        if (std::shared_ptr<Asset> asset = it->second.lock()) return Result::Success(asset);
    // If template A names B and B names A, the list is [A, B] when A is asked for again, and the
    // load fails here instead of recursing without end.
    if (std::ranges::find(_obtaining, entry.address) != _obtaining.end())
        return Result::Failure(entry.shownFile + ": the asset '" + entry.address + "' depends on itself");
    Result asset = ReadAsset(entry);
    if (auto* tree = asset.Ok() ? dynamic_cast<TemplateAsset*>(asset.value.get()) : nullptr) {
        _obtaining.push_back(entry.address);
        std::string problem = LoadDependencies(entry, *tree);
        _obtaining.pop_back();
        if (!problem.empty()) return Result::Failure(std::move(problem));
    }
    // Only a complete asset is recorded, after its dependencies, so a failed one is read afresh by
    // the next load that asks for it.
    if (asset.Ok()) {
        asset.value->_address = entry.address;
        asset.value->_file = entry.file;
        asset.value->_shownFile = entry.shownFile;
        _loaded[entry.address] = asset.value;
    }
    return asset;
}

// Dependencies that are templates come back here through Obtain, so a whole chain is read within
// one step. If one fails, the new tree is dropped along with what it had gathered.
std::string AssetCatalog::LoadDependencies(const CatalogEntry& entry, TemplateAsset& asset) {
    for (const AssetReference& reference : FindAssetReferences(asset.Root())) {
        std::shared_ptr<Asset> dependency;
        std::string problem = LoadDependency(reference.address, *reference.field->assetType, dependency);
        if (problem.empty()) problem = reference.field->bindAsset(*reference.component, *dependency);
        if (!problem.empty()) return entry.shownFile + ": " + reference.where + ": " + problem;
        asset._dependencies.push_back(std::move(dependency));
    }
    return {};
}

// Sets `asset` only on success. The type check comes before binding, so the field is handed only
// an asset that its declared type accepts.
std::string AssetCatalog::LoadDependency(const std::string& address, const AssetType& type,
                                         std::shared_ptr<Asset>& asset) {
    const CatalogEntry* entry = Find(address);
    if (!entry)
        return "unknown asset address '" + address + "' (not in " +
               (_settings.root / _settings.catalogFile).generic_string() + ")";
    if (!entry->problem.empty()) return entry->problem;
    ReadResult<std::shared_ptr<Asset>> loaded = Obtain(*entry);
    if (!loaded.Ok()) return loaded.error;
    if (!type.view(*loaded.value))
        return "the asset '" + address + "' is a " + KindName(entry->kind) + ", not a " + type.name;
    asset = std::move(loaded.value);
    return {};
}

}  // namespace Engine
