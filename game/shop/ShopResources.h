#pragma once
// The scene's shop items of the three kinds, each list loaded from the catalogue by its label at
// most once and released together by Dispose (or with the component).
#include "engine/assets/AssetHandle.h"
#include "engine/tasks/Task.h"
#include "framework/services/SingletonComponent.h"
#include "game/shop/ShopItemData.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game {

class ShopResources : public Kestra::Util::SingletonComponent<ShopResources> {
public:
    static void Register();

    // Loads the ball items only; the other kinds load through their own operations.
    Engine::Task<> Init();
    // Finish at once when loaded; a failed load ends the task with the catalogue's error and
    // leaves the list unloaded, so a later call tries again.
    Engine::Task<> LoadBallItems() { return LoadItems(_ball); }
    Engine::Task<> LoadTubeItems() { return LoadItems(_tube); }
    Engine::Task<> LoadBackgroundItems() { return LoadItems(_background); }

    // Null until loaded.
    std::shared_ptr<ShopItemList> BallItems() const { return _ball.items; }
    std::shared_ptr<ShopItemList> TubeItems() const { return _tube.items; }
    std::shared_ptr<ShopItemList> BackgroundItems() const { return _background.items; }

    ShopItemData* GetBallData(std::string_view id) const;
    // Looks in the list of the save's kind only.
    ShopItemData* GetItemData(const ShopItemSave& save) const;
    void Dispose();

    // Catalogue labels, assigned in the scene.
    std::string ballReference;
    std::string tubeReference;
    std::string backgroundReference;

protected:
    void OnDestroy() override;

private:
    struct Kind {
        Kind(std::string ShopResources::*labelField) : label(labelField) {}
        Kind(const Kind& other) : label(other.label) {}  // a copy loads its own
        std::string ShopResources::*label;
        std::shared_ptr<ShopItemList> items;
        Engine::AssetHandle<ShopItemData> handle;
    };
    Engine::Task<> LoadItems(Kind& kind);
    static ShopItemData* Find(const Kind& kind, std::string_view id);

    Kind _ball{&ShopResources::ballReference};
    Kind _tube{&ShopResources::tubeReference};
    Kind _background{&ShopResources::backgroundReference};
};

}  // namespace Game
