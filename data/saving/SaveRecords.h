#pragma once
// The version-0 save records. The store writes and reads them by field name; a member missing
// from a file reads as its default, and a member of the wrong type makes the file corrupt.
#include "data/saving/CurrencyType.h"
#include "data/saving/ISaveManager.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {

enum class ShopItemType : int32_t { Ball = 0, Tube = 1, Background = 2 };

struct ShopItemSave {
    std::optional<std::string> Id;
    bool Unlock = false;
    Game::ShopItemType ShopItemType = Game::ShopItemType::Ball;

    bool operator==(const ShopItemSave&) const = default;
};

void to_json(nlohmann::json& json, const ShopItemSave& item);
void from_json(const nlohmann::json& json, ShopItemSave& item);

}  // namespace Game

namespace SaveLoad {

struct CurrencySave {
    Kestra::Currencies::CurrencyType Type = Kestra::Currencies::CurrencyType::Gold;
    int32_t Amount = 0;

    bool operator==(const CurrencySave&) const = default;
};

struct PlayerSave {
    bool Vibration = true;
    bool Sound = true;
    bool NoAds = false;
    int32_t CurrentStageId = 0;
    int32_t SessionCount = 0;
    int64_t PlaySecs = 0;
    // "M/d/yyyy hh:mm" in UTC, 12-hour clock without a marker.
    std::optional<std::string> lastTimePlayGame;
    std::vector<CurrencySave> CurrencySaves;
    // A system-language code; never written or read by the game.
    int32_t LanguageCurrent = 0;
    bool Rated = false;
    std::optional<std::string> SelectBallTheme;
    std::vector<Game::ShopItemSave> ShopItems;

    bool operator==(const PlayerSave&) const = default;
};

class SaveRootVer0 : public Kestra::SaveLoad::ISaveRoot {
public:
    std::optional<SaveLoad::PlayerSave> PlayerSave = SaveLoad::PlayerSave{};

    int32_t SaveRootVersion() const override { return 0; }
    void FixNullSaveContainers() override;
    nlohmann::json ToJson() const override;
};

void to_json(nlohmann::json& json, const CurrencySave& currency);
void from_json(const nlohmann::json& json, CurrencySave& currency);
void to_json(nlohmann::json& json, const PlayerSave& player);
void from_json(const nlohmann::json& json, PlayerSave& player);
void to_json(nlohmann::json& json, const SaveRootVer0& root);
void from_json(const nlohmann::json& json, SaveRootVer0& root);

}  // namespace SaveLoad
