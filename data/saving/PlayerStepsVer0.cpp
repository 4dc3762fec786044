/*
 * Copies the player record and the currency amounts from the live game into the save root, stamped
 * with the save time, and puts them back on a load.
 */
#include "data/saving/PlayerStepsVer0.h"

#include <fmt/format.h>

namespace SaveLoad {

PlayerSaverVer0::PlayerSaverVer0(std::function<Kestra::DateTime()> now) : _now(std::move(now)) {}

void PlayerSaverVer0::Save(int32_t, SaveRootVer0& saveRoot, ISaveContextVer0& context) {
    PlayerSave record = context.SavedPlayer();
    record.lastTimePlayGame = FormatSaveTime(_now());
    record.CurrencySaves = context.CurrencyAmounts();
    // Neither written by the game nor read back: always their defaults.
    record.LanguageCurrent = 0;
    record.SelectBallTheme.reset();
    record.ShopItems.clear();
    saveRoot.PlayerSave = std::move(record);
}

std::string PlayerSaverVer0::FormatSaveTime(Kestra::DateTime moment) {
    auto day = std::chrono::floor<std::chrono::days>(moment);
    std::chrono::year_month_day date{day};
    std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::minutes>(moment - day)};
    // Hours 0 and 12 both leave 0 here and print as 12: 00:05 and 12:05 on 7 March 2024 both give
    // "3/7/2024 12:05".
    int hour = static_cast<int>(time.hours().count()) % 12;
    return fmt::format("{}/{}/{:04} {:02}:{:02}", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       static_cast<int>(date.year()), hour == 0 ? 12 : hour, time.minutes().count());
}

void PlayerLoaderVer0::Load(int32_t, SaveRootVer0& saveRoot, ISaveContextVer0& context, bool) {
    // A root without a player record still replaces the live one, by a record as constructed, but
    // leaves the currency amounts as they are.
    context.ReplacePlayerData(saveRoot.PlayerSave ? &*saveRoot.PlayerSave : nullptr);
    if (!saveRoot.PlayerSave) return;
    // Entries of a currency the game does not hold are skipped.
    for (const CurrencySave& currency : saveRoot.PlayerSave->CurrencySaves)
        context.SetCurrencyAmount(currency.Type, currency.Amount);
}

}  // namespace SaveLoad
