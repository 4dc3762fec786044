/*
 * Loads shop items by catalogue label and finds them by id. The three kinds share one loading
 * routine and one search, each working on a Kind that holds the label member, the load handle and
 * the finished list. The handle must be kept as long as the list is used, since the items belong
 * to the load.
 */
#include "game/shop/ShopResources.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace Game {

void ShopResources::Register() {
    Engine::ComponentType<ShopResources>("ShopResources")
        .Field("ballReference", &ShopResources::ballReference)
        .Field("tubeReference", &ShopResources::tubeReference)
        .Field("backgroundReference", &ShopResources::backgroundReference);
}

Engine::Task<> ShopResources::Init() { co_await LoadBallItems(); }

Engine::Task<> ShopResources::LoadItems(Kind& kind) {
    // The list is set only after a successful load, so it doubles as the loaded mark; a load that
    // found no items counts as well.
    if (kind.items) co_return;
    Engine::Weak<ShopResources> self = this;
    Engine::AssetHandle<ShopItemData> handle = Engine::AssetCatalog::Current().LoadByLabelAsync<ShopItemData>(this->*kind.label);
    // Stored before the wait, so that Dispose can release a load still under way.
    kind.handle = handle;
    co_await handle.Wait();
    // The kind is part of this component, so it must not be touched after the wait until the
    // component is known to be alive.
    if (!self) co_return;  // the scene went away meanwhile; its load went with it
    if (handle.Status() != Engine::LoadStatus::Succeeded) {
        kind.handle.Release();
        throw std::runtime_error(handle.Error());
    }
    auto items = std::make_shared<ShopItemList>();
    for (ShopItemData* item : handle.Results()) items->emplace_back(item);
    kind.items = std::move(items);
}

// Null means either not loaded or not found. Released items are skipped, and the first match wins.
ShopItemData* ShopResources::Find(const Kind& kind, std::string_view id) {
    if (!kind.items) return nullptr;
    for (const auto& item : *kind.items)
        if (ShopItemData* live = item.Get(); live && live->id == id) return live;
    return nullptr;
}

ShopItemData* ShopResources::GetBallData(std::string_view id) const { return Find(_ball, id); }

ShopItemData* ShopResources::GetItemData(const ShopItemSave& save) const {
    if (!save.Id) return nullptr;
    const std::string& id = *save.Id;
    switch (save.ShopItemType) {
        case ShopItemType::Ball: return Find(_ball, id);
        case ShopItemType::Tube: return Find(_tube, id);
        case ShopItemType::Background: return Find(_background, id);
    }
    // Reached when the saved type is none of the three kinds.
    return nullptr;
}

void ShopResources::Dispose() {
    // The lists go with their loads, so a later load reads the items again.
    for (Kind* kind : {&_ball, &_tube, &_background}) {
        kind->handle.Release();
        kind->items.reset();
    }
}

void ShopResources::OnDestroy() {
    // Releases the loads before the base class does its own teardown.
    Dispose();
    Kestra::Util::SingletonComponent<ShopResources>::OnDestroy();
}

}  // namespace Game
