#pragma once
// The cosmetic items of the shop: authored item data (loaded from the catalogue by label), and the
// repository of the player's saved item records.
#include "data/saving/SaveRecords.h"
#include "engine/assets/Asset.h"
#include "engine/core/Weak.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
struct Sprite;
}

namespace Game {

class ShopItemData : public Engine::DataAsset {
public:
    static void Register();

    const std::string& Id() const { return id; }
    const std::string& ItemName() const { return itemName; }
    const std::shared_ptr<const Engine::Sprite>& Icon() const { return icon; }

    std::string id;
    std::string itemName;
    std::shared_ptr<const Engine::Sprite> icon;
    bool Unlock = false;  // the player owns the item
};

// A list of items shared between the resources that loaded it and the panels that show it. The
// items belong to their load: once it is released, the references read as null.
using ShopItemList = std::vector<Engine::Weak<ShopItemData>>;

class ShopRepository {
public:
    const std::vector<ShopItemSave>& Items() const { return shopModels; }

private:
    std::vector<ShopItemSave> shopModels;
};

}  // namespace Game
