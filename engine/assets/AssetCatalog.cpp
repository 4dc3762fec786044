#include "engine/assets/AssetCatalog.h"

#include "engine/assets/AssetReferences.h"
#include "engine/assets/CatalogEntry.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {
AssetCatalog* current = nullptr;
}

AssetCatalog::AssetCatalog(CatalogSettings settings)
    : settings_(std::move(settings)),
      resources_(settings_.root / settings_.resourceFolder),
      pump_(Host::Current().AddPhaseHandler(FramePhase::BeforeUpdate, [this] { Pump(); })),
      previous_(current) {
    CatalogFile file = ReadCatalogFile(settings_.root, settings_.catalogFile);
    for (const std::string& problem : file.problems) Log::Error("Asset catalogue: {0}", problem);
    entries_ = std::move(file.entries);
    for (size_t i = 0; i < entries_.size(); ++i) byAddress_.emplace(entries_[i].address, i);
    current = this;
}

AssetCatalog::~AssetCatalog() {
    Host::Current().RemovePhaseHandler(pump_);
    // Nothing would step these any more: end them, so that no waiter waits forever.
    for (size_t i = 0; i < pending_.size(); ++i)
        if (auto operation = pending_[i].lock(); operation && !operation->IsDone())
            Fail(*operation, "The asset catalogue was closed before the load ended");
    current = previous_;
}

AssetCatalog& AssetCatalog::Current() {
    assert(current && "no AssetCatalog exists");
    return *current;
}

bool AssetCatalog::Exists() { return current != nullptr; }

bool AssetCatalog::Contains(const std::string& address) const { return Find(address) != nullptr; }

bool AssetCatalog::IsLoaded(const std::string& address) const {
    auto it = loaded_.find(address);
    return it != loaded_.end() && !it->second.expired();
}

const CatalogEntry* AssetCatalog::Find(const std::string& address) const {
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &entries_[it->second];
}

std::shared_ptr<LoadOperation> AssetCatalog::StartAddress(const std::string& address, const AssetType& type) {
    auto it = byAddress_.find(address);
    if (it == byAddress_.end())
        return Start({},
                     "Unknown asset address '" + address + "' (not in " +
                         (settings_.root / settings_.catalogFile).generic_string() + ")",
                     type);
    return Start({it->second}, {}, type);
}

std::shared_ptr<LoadOperation> AssetCatalog::StartLabel(const std::string& label, const AssetType& type) {
    std::vector<size_t> entries;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (std::ranges::find(entries_[i].labels, label) != entries_[i].labels.end()) entries.push_back(i);
    if (entries.empty()) return Start({}, "No asset carries the label '" + label + "'", type);
    return Start(std::move(entries), {}, type);
}

std::shared_ptr<LoadOperation> AssetCatalog::Start(std::vector<size_t> entries, std::string error,
                                                   const AssetType& type) {
    auto operation = std::make_shared<LoadOperation>(type);
    operation->entries_ = std::move(entries);
    operation->error_ = std::move(error);  // reported when the load ends, on a later frame like any other
    operation->startFrame_ = Time::FrameCount();
    pending_.push_back(operation);
    return operation;
}

void AssetCatalog::Pump() {
    int64_t frame = Time::FrameCount();
    // Indexes: a resumed waiter may start new loads (they begin next frame).
    for (size_t i = 0; i < pending_.size(); ++i) {
        std::shared_ptr<LoadOperation> operation = pending_[i].lock();
        if (operation && !operation->IsDone() && operation->startFrame_ < frame) Step(*operation);
    }
    std::erase_if(pending_, [](const std::weak_ptr<LoadOperation>& weak) {
        auto operation = weak.lock();
        return !operation || operation->IsDone();
    });
}

void AssetCatalog::Step(LoadOperation& operation) {
    if (!operation.error_.empty()) return Fail(operation, operation.error_);
    const CatalogEntry& entry = entries_[operation.entries_[operation.next_]];
    if (!entry.problem.empty()) return Fail(operation, entry.problem);
    ReadResult<std::shared_ptr<Asset>> asset = Obtain(entry);
    if (!asset.Ok()) return Fail(operation, asset.error);
    Trackable* object = operation.type_.view(*asset.value);
    if (!object)
        return Fail(operation, entry.shownFile + ": the asset '" + entry.address + "' is a " + KindName(entry.kind) +
                                   ", not a " + operation.type_.name);
    operation.assets_.push_back(std::move(asset.value));
    operation.objects_.push_back(object);
    ++operation.next_;
    operation.progress_ = float(operation.next_) / float(operation.entries_.size());
    if (operation.next_ == operation.entries_.size()) operation.status_ = LoadStatus::Succeeded;
    operation.Notify();
}

void AssetCatalog::Fail(LoadOperation& operation, std::string error) {
    Log::Error("Asset load failed: {0}", error);
    operation.error_ = std::move(error);
    operation.assets_.clear();
    operation.objects_.clear();
    operation.status_ = LoadStatus::Failed;
    operation.Notify();
}

ReadResult<std::shared_ptr<Asset>> AssetCatalog::Obtain(const CatalogEntry& entry) {
    using Result = ReadResult<std::shared_ptr<Asset>>;
    if (auto it = loaded_.find(entry.address); it != loaded_.end())
        if (std::shared_ptr<Asset> asset = it->second.lock()) return Result::Success(asset);
    if (std::ranges::find(obtaining_, entry.address) != obtaining_.end())
        return Result::Failure(entry.shownFile + ": the asset '" + entry.address + "' depends on itself");
    Result asset = ReadAsset(entry);
    if (auto* tree = asset.Ok() ? dynamic_cast<TemplateAsset*>(asset.value.get()) : nullptr) {
        obtaining_.push_back(entry.address);
        std::string problem = LoadDependencies(entry, *tree);
        obtaining_.pop_back();
        if (!problem.empty()) return Result::Failure(std::move(problem));
    }
    if (asset.Ok()) {
        asset.value->address_ = entry.address;
        asset.value->file_ = entry.file;
        asset.value->shownFile_ = entry.shownFile;
        loaded_[entry.address] = asset.value;
    }
    return asset;
}

std::string AssetCatalog::LoadDependencies(const CatalogEntry& entry, TemplateAsset& asset) {
    for (const AssetReference& reference : FindAssetReferences(asset.Root())) {
        std::shared_ptr<Asset> dependency;
        std::string problem = LoadDependency(reference.address, *reference.field->assetType, dependency);
        if (problem.empty()) problem = reference.field->bindAsset(*reference.component, *dependency);
        if (!problem.empty()) return entry.shownFile + ": " + reference.where + ": " + problem;
        asset.dependencies_.push_back(std::move(dependency));
    }
    return {};
}

std::string AssetCatalog::LoadDependency(const std::string& address, const AssetType& type,
                                         std::shared_ptr<Asset>& asset) {
    const CatalogEntry* entry = Find(address);
    if (!entry)
        return "unknown asset address '" + address + "' (not in " +
               (settings_.root / settings_.catalogFile).generic_string() + ")";
    if (!entry->problem.empty()) return entry->problem;
    ReadResult<std::shared_ptr<Asset>> loaded = Obtain(*entry);
    if (!loaded.Ok()) return loaded.error;
    if (!type.view(*loaded.value))
        return "the asset '" + address + "' is a " + KindName(entry->kind) + ", not a " + type.name;
    asset = std::move(loaded.value);
    return {};
}

}  // namespace Engine
