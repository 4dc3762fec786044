#pragma once
// The player's runtime record and the game's small sheet rows.
#include "data/saving/SaveRecords.h"
#include "data/sheet/RSDObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game {

// The player's record: created by the save loader, counted once per start-up, advanced by the
// unlock rule. A fresh record is all zero, false or empty except CanShowForceAd.
class PlayerData {
public:
    bool CanShowForceAd = true;
    int32_t CurrentLevelId = 0;  // 0-based index of the furthest unlocked level; saved
    bool NoAds = false;
    int32_t SessionCount = 0;  // start-ups
    bool Vibration = false;
    bool Sound = false;
    int64_t PlaySecs = 0;
    bool Rated = false;
    std::string SelectBallTheme;
    std::vector<ShopItemSave> ShopItems;

    bool FirstSession() const { return SessionCount < 2; }
    bool ShowForceAds() const { return CurrentLevelId > 3; }

    bool operator==(const PlayerData&) const = default;
};

// One row of the level sheet.
struct SheetLevelData : Kestra::Sheet::RSDObject {
    std::string Id;
    std::string Name;

    SheetLevelData() = default;
    SheetLevelData(std::string id, std::string name) : Id(std::move(id)), Name(std::move(name)) {}
    bool operator==(const SheetLevelData& other) const { return Id == other.Id && Name == other.Name; }
};

// One skin of the shop's sheet; nothing reads it yet.
struct SkinData : Kestra::Sheet::RSDObject {
    std::string Id;
    std::string Name;
    int32_t Coin = 0;
    int32_t Ads = 0;
    std::string PreviewImage;
    std::string SkinName;
    std::string Icon;
};

}  // namespace Game
