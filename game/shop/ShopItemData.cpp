/*
 * Binds the authored field names of a shop item to its members; the icon needs its own reader
 * because it is a sprite, not a plain value.
 */
#include "game/shop/ShopItemData.h"

#include "engine/assets/DataAssetRegistry.h"
#include "engine/ui/UiComponents.h"

namespace Game {

void ShopItemData::Register() {
    Engine::DataAssetType<ShopItemData>("ShopItemData")
        .Field("id", &ShopItemData::id)
        .Field("itemName", &ShopItemData::itemName)
        .Custom("icon", [](Engine::FieldReader& reader, ShopItemData& item) { item.icon = Engine::ReadSpriteField(reader); })
        .Field("unlock", &ShopItemData::Unlock);
}

}  // namespace Game
