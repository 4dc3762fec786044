/*
 * Sends the level sheet through text and back: Init reads the rows, flattens them into one
 * listing, logs it, splits it into rows again and sorts those by integer id. The row type must be
 * registered and the asset given its serializer before rows are read. Parsing relies on the
 * separator fields matching the space and comma that the listing writes.
 */
#include "game/context/LevelManager.h"

#include "data/sheet/RSDAsset.h"
#include "data/sheet/RSDConverter.h"
#include "data/sheet/RSDRegistry.h"
#include "data/sheet/RSDSerializer.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace Game {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Empty pieces are kept: "a,,b" gives "a", "" and "b", and a text without the separator comes
    // back whole as one piece.
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::optional<int32_t> Integer(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number. "12a" stops early and is refused, as are an empty text
    // and a value beyond 32 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int32_t RequireId(const SheetLevelData& row) {
    std::optional<int32_t> id = Integer(row.Id);
    if (!id) throw std::invalid_argument("The level row \"" + row.Name + "\" has no integer id");
    return *id;
}

}  // namespace

void LevelManager::Register() {
    Kestra::Sheet::RSDRegistry::Register<SheetLevelData>("Game.SheetLevelData")
        .Field("Id", &SheetLevelData::Id)
        .Field("Name", &SheetLevelData::Name);
    Engine::ComponentType<LevelManager>("LevelManager");
}

int LevelManager::LevelComparer::Compare(const SheetLevelData& x, const SheetLevelData& y) const {
    const int32_t a = RequireId(x), b = RequireId(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void LevelManager::Start() { _init = Init(); }

Engine::Task<> LevelManager::Init() {
    if (!rsdAsset) co_return;
    auto serializer = std::make_unique<Kestra::Sheet::RSDSerializerDefaultMini>(
        std::make_unique<Kestra::Sheet::RSDConverterAOT>());
    rsdAsset->Init(this, std::move(serializer));
    std::vector<SheetLevelData> rows;
    for (const auto& row : rsdAsset->GetSheet<SheetLevelData>()) rows.push_back(*row);
    const std::string listing = GetDevLevelFromSheet(rows);
    Engine::Log::Line(listing);
    Levels = GetDataCSV(listing);
    const LevelComparer comparer;
    // Stable, so rows with equal ids stay in sheet order.
    std::stable_sort(Levels.begin(), Levels.end(),
                     [&](const SheetLevelData& x, const SheetLevelData& y) { return comparer.Compare(x, y) < 0; });
}

std::string LevelManager::GetDevLevelFromSheet(const std::vector<SheetLevelData>& rows) const {
    std::string listing = "Id,Name ";
    // The header already ends in a space, so the first row gets none: rows 1,A and 2,B give
    // "Id,Name 1,A 2,B".
    for (size_t i = 0; i < rows.size(); ++i) listing += (i ? " " : "") + rows[i].Id + "," + rows[i].Name;
    return listing;
}

std::vector<SheetLevelData> LevelManager::GetDataCSV(const std::string& text) const {
    std::vector<SheetLevelData> rows;
    const std::vector<std::string> pieces = Split(text, static_cast<char>(lineSeperater));
    // Piece 0 is the header, so the rows start at 1.
    for (size_t i = 1; i < pieces.size(); ++i) {
        SheetLevelData row;
        // A field is placed by its content, not its position: "1,A" and "A,1" both give Id "1" and
        // Name "A".
        for (const std::string& field : Split(pieces[i], static_cast<char>(fieldSeperator)))
            (Integer(field) ? row.Id : row.Name) = field;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Game
