#pragma once
// Row classes of the sheet tests, registered under the names the fixtures use, and small helpers.
#include "data/sheet/RSDAsset.h"
#include "data/sheet/RSDRegistry.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Testing {

enum class Rarity { Common, Rare };

}  // namespace Testing

template <>
struct Kestra::Sheet::RSDEnum<Testing::Rarity> {
    static constexpr std::string_view Name = "Rarity";
    static constexpr RSDEnumMember Members[] = {{"Common", 0}, {"Rare", 1}};
};

namespace Testing {

struct LevelRow : Kestra::Sheet::RSDObject {
    std::string Id;
    int Count = -1;
    float Weight = -1;
    bool Locked = false;
    Rarity Kind = Rarity::Common;
    std::vector<int> Stars;
    std::string Note = "from the constructor";  // no column of that name
};

struct TextRow : Kestra::Sheet::RSDObject {
    std::string Id;
    std::string English;
    std::string Vietnamese;
};

// A row class without id column: rows are keyed by position.
struct ScoreRow : Kestra::Sheet::RSDObject {
    std::string Name;
    int Points = -1;
};

// A row class keyed by a number.
struct NumberedRow : Kestra::Sheet::RSDObject {
    int ID = -1;
    std::string Label;
};

inline void RegisterSheetRows() {
    using Kestra::Sheet::RSDRegistry;
    RSDRegistry::Register<LevelRow>("Testing.LevelRow")
        .Field("Id", &LevelRow::Id)
        .Field("Count", &LevelRow::Count)
        .Field("Weight", &LevelRow::Weight)
        .Field("Locked", &LevelRow::Locked)
        .Field("Kind", &LevelRow::Kind)
        .Field("Stars", &LevelRow::Stars)
        .Field("Note", &LevelRow::Note);
    RSDRegistry::Register<TextRow>("Testing.TextRow")
        .Field("Id", &TextRow::Id)
        .Field("English", &TextRow::English)
        .Field("Vietnamese", &TextRow::Vietnamese);
    RSDRegistry::Register<ScoreRow>("Testing.ScoreRow").Field("Name", &ScoreRow::Name).Field("Points", &ScoreRow::Points);
    RSDRegistry::Register<NumberedRow>("Testing.NumberedRow")
        .Field("ID", &NumberedRow::ID)
        .Field("Label", &NumberedRow::Label);
}

}  // namespace Testing

namespace Testing {

inline std::string ReadFixture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// An asset named "Inline" over sheet JSON text whose sheets are all of one row class.
inline std::unique_ptr<Kestra::Sheet::RSDAsset> InlineAsset(std::string sheetJson, std::vector<std::string> sheets,
                                                            const std::string& rowClass = "Testing.LevelRow") {
    Kestra::Sheet::RSDAssetSettings settings{.name = "Inline", .cachedJsonData = std::move(sheetJson)};
    for (auto& sheet : sheets) settings.sheets.emplace_back(std::move(sheet), rowClass);
    return std::make_unique<Kestra::Sheet::RSDAsset>(std::move(settings));
}

}  // namespace Testing
