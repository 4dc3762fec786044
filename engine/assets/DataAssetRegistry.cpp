/*
 * Keeps data asset classes by name and builds assets from JSON text. Add stores how to create a
 * class and returns its record for the fields to be listed; Read then finds the record, creates an
 * object and fills it through those fields. Content errors come back as a failed result prefixed
 * with the file, while a conflicting registration throws.
 */
#include "engine/assets/DataAssetRegistry.h"

#include "engine/assets/JsonContent.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Engine {

DataAssetRegistry& DataAssetRegistry::Instance() {
    static DataAssetRegistry registry;
    return registry;
}

const DataAssetInfo* DataAssetRegistry::Find(std::string_view name) const {
    auto it = _infos.find(std::string(name));
    return it == _infos.end() ? nullptr : it->second.get();
}

DataAssetInfo& DataAssetRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<DataAsset>()> create) {
    // Each known record must match in both name and class or in neither. A known name with a new
    // class, or the reverse, makes the two sides differ and throws before anything is changed.
    for (auto& [known, info] : _infos)
        if ((known == name) != (info->type == type))
            throw std::logic_error("data asset name '" + name + "' and class " + TypeName(type) +
                                   " are each registered with another");
    auto& info = _infos[name];
    if (!info) info = std::make_unique<DataAssetInfo>(DataAssetInfo{name, type, nullptr, {}});
    info->create = std::move(create);
    // Emptied because the fields are listed again, and a key already in the set would be refused.
    info->fields.clear();
    return *info;
}

ReadResult<std::unique_ptr<DataAsset>> DataAssetRegistry::Read(std::string_view typeName, std::string_view json,
                                                               std::string_view file) const {
    using Result = ReadResult<std::unique_ptr<DataAsset>>;
    const DataAssetInfo* info = Find(typeName);
    if (!info) return Result::Failure(std::string(file) + ": unknown data asset type '" + std::string(typeName) + "'");
    try {
        std::unique_ptr<DataAsset> asset = info->create();
        // With null for the references, a reference field fails instead of waiting for objects.
        ReadFields(ParseJson(json), info->fields, *asset, "data asset " + std::string(typeName), nullptr);
        return Result::Success(std::move(asset));
    } catch (const ContentError& e) {
        return Result::Failure(std::string(file) + ": " + e.what());
    }
}

}  // namespace Engine
