/*
 * Turns the version-0 save records into JSON and back by member name. Writing nests from the root
 * through the player record to its currencies and shop items, and reading descends the same way.
 * On reading, each record must be an object, and ReadMember checks the members below the root. The
 * keys of a to_json and its from_json must match, since a key that is not found raises no error
 * and the field just keeps its default.
 */
#include "data/saving/SaveRecords.h"

#include <limits>
#include <stdexcept>
#include <type_traits>

namespace {

using Json = nlohmann::json;

// Reads `json[key]` into `field` when present and not null; throws std::domain_error naming the
// member when it holds another type or a number out of the field's range.
template <class T>
void ReadMember(const Json& json, const char* key, T& field) {
    auto found = json.find(key);
    // The field keeps the value it had, which is the record's default because get<T>() starts from
    // a newly constructed record.
    if (found == json.end() || found->is_null()) return;
    auto wrong = [&] { return std::domain_error(std::string("member ") + key + " holds " + found->dump()); };
    if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) throw wrong();
        field = found->get<bool>();
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using Number = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        // True for signed and unsigned integers but not for floating-point numbers, so 1.0 is
        // refused where 1 is accepted.
        if (!found->is_number_integer()) throw wrong();
        // The parser stores non-negative integers as unsigned, so these are compared as uint64_t:
        // 3000000000 exceeds 2147483647 and is refused for an int32_t. Read as int64_t first,
        // 18446744073709551615 would turn into -1 and pass.
        bool fits = found->is_number_unsigned()
                        ? found->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<Number>::max())
                        : found->get<int64_t>() >= std::numeric_limits<Number>::min() &&
                              found->get<int64_t>() <= std::numeric_limits<Number>::max();
        if (!fits) throw wrong();
        field = static_cast<T>(found->get<int64_t>());
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (!found->is_string()) throw wrong();
        field = found->get<std::string>();
    } else {
        if (!found->is_array() && !found->is_object()) throw wrong();
        // A list converts element by element through the from_json of its element type, so a bad
        // member inside an element throws from here too.
        field = found->get<T>();
    }
}

// An empty optional is written as an explicit null, which ReadMember skips, so it reads back as
// empty.
template <class T>
Json Nullable(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

void RequireObject(const Json& json, const char* record) {
    // On a value that is not an object, find returns end(), so without this check a list or a
    // number would read as a record full of defaults.
    if (!json.is_object()) throw std::domain_error(std::string(record) + " is not an object: " + json.dump());
}

}  // namespace

namespace Game {

void to_json(Json& json, const ShopItemSave& item) {
    json = {{"Id", Nullable(item.Id)}, {"Unlock", item.Unlock}, {"ShopItemType", item.ShopItemType}};
}

void from_json(const Json& json, ShopItemSave& item) {
    RequireObject(json, "ShopItemSave");
    ReadMember(json, "Id", item.Id);
    ReadMember(json, "Unlock", item.Unlock);
    ReadMember(json, "ShopItemType", item.ShopItemType);
}

}  // namespace Game

namespace SaveLoad {

void to_json(Json& json, const CurrencySave& currency) {
    json = {{"Type", currency.Type}, {"Amount", currency.Amount}};
}

void from_json(const Json& json, CurrencySave& currency) {
    RequireObject(json, "CurrencySave");
    ReadMember(json, "Type", currency.Type);
    ReadMember(json, "Amount", currency.Amount);
}

void to_json(Json& json, const PlayerSave& player) {
    // Each entry is a pair that starts with a string, which makes the whole an object. An empty
    // vector is written as [], not null.
    json = {
        {"Vibration", player.Vibration},
        {"Sound", player.Sound},
        {"NoAds", player.NoAds},
        {"CurrentStageId", player.CurrentStageId},
        {"SessionCount", player.SessionCount},
        {"PlaySecs", player.PlaySecs},
        {"lastTimePlayGame", Nullable(player.lastTimePlayGame)},
        {"CurrencySaves", Json(player.CurrencySaves)},
        {"LanguageCurrent", player.LanguageCurrent},
        {"Rated", player.Rated},
        {"SelectBallTheme", Nullable(player.SelectBallTheme)},
        {"ShopItems", Json(player.ShopItems)},
    };
}

void from_json(const Json& json, PlayerSave& player) {
    RequireObject(json, "PlayerSave");
    ReadMember(json, "Vibration", player.Vibration);
    ReadMember(json, "Sound", player.Sound);
    ReadMember(json, "NoAds", player.NoAds);
    ReadMember(json, "CurrentStageId", player.CurrentStageId);
    ReadMember(json, "SessionCount", player.SessionCount);
    ReadMember(json, "PlaySecs", player.PlaySecs);
    ReadMember(json, "lastTimePlayGame", player.lastTimePlayGame);
    ReadMember(json, "CurrencySaves", player.CurrencySaves);
    ReadMember(json, "LanguageCurrent", player.LanguageCurrent);
    ReadMember(json, "Rated", player.Rated);
    ReadMember(json, "SelectBallTheme", player.SelectBallTheme);
    ReadMember(json, "ShopItems", player.ShopItems);
}

void to_json(Json& json, const SaveRootVer0& root) { json = {{"PlayerSave", Nullable(root.PlayerSave)}}; }

void from_json(const Json& json, SaveRootVer0& root) {
    RequireObject(json, "The save root");
    // A new root already holds a default player record. Without the reset, a file with a missing
    // or null "PlayerSave" would look as if it had stored one.
    root.PlayerSave.reset();
    if (auto found = json.find("PlayerSave"); found != json.end() && !found->is_null())
        root.PlayerSave = found->get<PlayerSave>();
}

void SaveRootVer0::FixNullSaveContainers() {
    if (!PlayerSave) PlayerSave.emplace();
}

Json SaveRootVer0::ToJson() const { return *this; }

}  // namespace SaveLoad
