#pragma once
// What the version-0 save steps reach of the live game: the player record and the currency
// amounts. The game context implements it over its PlayerData and CurrencyRepository, which live
// above this layer.
#include "data/saving/SaveRecords.h"

#include <vector>

namespace SaveLoad {

class ISaveContextVer0 {
public:
    virtual ~ISaveContextVer0() = default;
    // The player record's saved fields copied into a record: NoAds, SessionCount, Sound,
    // Vibration, PlaySecs, Rated, and CurrentStageId from PlayerData.CurrentLevelId; the other
    // fields keep their defaults.
    virtual PlayerSave SavedPlayer() const = 0;
    // Replaces the player record by a new one: as constructed when `save` is null, else with
    // CurrentLevelId from CurrentStageId and SessionCount, NoAds, Sound, Vibration, PlaySecs, Rated
    // and ShopItems copied.
    virtual void ReplacePlayerData(const PlayerSave* save) = 0;
    // Every currency of the repository, in its order, with its whole amount (TotalAmount).
    virtual std::vector<CurrencySave> CurrencyAmounts() const = 0;
    // Sets the amount of the currency of that type with change notification; false when the
    // repository holds no such currency.
    virtual bool SetCurrencyAmount(Kestra::Currencies::CurrencyType type, int32_t amount) = 0;
};

}  // namespace SaveLoad
