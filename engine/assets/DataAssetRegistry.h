#pragma once
// Data asset classes by the names the catalogue gives them ("dataType"). A class derives from
// DataAsset, has a default constructor and registers its fields once:
//   DataAssetType<ShopItemData>("ShopItemData").Field("id", &ShopItemData::id).Field("itemName",
//   &ShopItemData::itemName);
// Its file is a JSON object of those fields; fields it leaves out keep their defaults.
#include "engine/assets/Asset.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/ReadResult.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Engine {

struct DataAssetInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>()> create;
    FieldSet fields;
};

class DataAssetRegistry {
public:
    static DataAssetRegistry& Instance();

    const DataAssetInfo* Find(std::string_view name) const;
    // Registers a class, or starts its registration afresh; one name for one class.
    DataAssetInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<DataAsset>()> create);

    // A new asset of the named class read from JSON text; `file` names the source in errors.
    ReadResult<std::unique_ptr<DataAsset>> Read(std::string_view typeName, std::string_view json,
                                                std::string_view file) const;

private:
    std::unordered_map<std::string, std::unique_ptr<DataAssetInfo>> _infos;
};

template <class T>
class DataAssetType : public FieldsBuilder<T, DataAssetType<T>> {
public:
    explicit DataAssetType(std::string name)
        : FieldsBuilder<T, DataAssetType<T>>(DataAssetRegistry::Instance()
                                                 .Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); })
                                                 .fields) {
        static_assert(std::is_base_of_v<DataAsset, T>);
    }
};

}  // namespace Engine
