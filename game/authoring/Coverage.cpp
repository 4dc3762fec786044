/*
 * Compares what a level's script names with what its explored paths played. ReadTextTable builds
 * the table of texts, and MeasureCoverage gathers offers, picks, dialogs and checkpoints over all
 * paths before it lists the differences, so one path is enough to cover an item. LayoutTable works
 * apart from this and adds up layout problems over several explorations, by language.
 */
#include "game/authoring/Coverage.h"

#include "game/authoring/LuaLiterals.h"
#include "game/player/LayoutProblems.h"
#include "game/player/LevelSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

namespace Game::Authoring {
namespace {

using Json = nlohmann::json;

void AddRows(const Json& rows, TextTable& table) {
    if (!rows.is_array()) return;
    for (const Json& row : rows) {
        if (!row.is_object() || !row.contains("Id") || !row["Id"].is_string()) continue;
        // Creates the row even if all its cells are empty, so Has(id) is true while each language
        // still counts as missing. An id that occurs again adds to the same row.
        auto& texts = table.texts[row["Id"].get<std::string>()];
        for (const auto& [column, value] : row.items()) {
            if (column == "Id") continue;
            // Any column but Id counts as a language, even when its cell is empty.
            if (std::find(table.languages.begin(), table.languages.end(), column) == table.languages.end())
                table.languages.push_back(column);
            if (value.is_string() && !value.get<std::string>().empty()) texts[column] = value.get<std::string>();
        }
    }
}

std::vector<int32_t> NumberedCheckpoints(const std::string& source) {
    // Matches only calls with a literal number, such as Checkpoint( 12 ), which gives 12; a number
    // passed in a variable is not seen.
    static const std::regex call(R"((?:Checkpoint|DoChangeLevelCurrentPoint)\s*\(\s*(\d+)\s*\))");
    std::set<int32_t> numbers;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
        numbers.insert(std::stoi((*it)[1].str()));
    // The set has removed repeats and sorted the numbers.
    return {numbers.begin(), numbers.end()};
}

}  // namespace

bool TextTable::Has(const std::string& id, const std::string& language) const {
    auto row = texts.find(id);
    return row != texts.end() && row->second.count(language) != 0;
}

TextTable ReadTextTable(const std::filesystem::path& contentRoot) {
    TextTable table;
    Engine::CatalogFile catalog = Engine::ReadCatalogFile(contentRoot, "catalog.json");
    const Engine::CatalogEntry* entry = Player::FindEntry("Localization", catalog);
    if (!entry) return table;
    auto text = Player::ReadCatalogText(*entry);
    if (!text.Ok()) return table;
    Json asset = Json::parse(text.value, nullptr, false);
    if (!asset.is_object()) return table;
    Json data = asset.value("_cachedJsonData", Json());
    // The sheets may be held as JSON text inside a string, which needs a second parse. If that
    // fails, the discarded value is turned away by the object check below.
    if (data.is_string()) data = Json::parse(data.get<std::string>(), nullptr, false);
    if (!data.is_object()) return table;
    for (const auto& [sheet, rows] : data.items()) AddRows(rows, table);
    return table;
}

bool Coverage::Complete() const {
    return optionsNeverPicked.empty() && textsNeverShown.empty() && textsMissing.empty() &&
           checkpointsNeverReached.empty() && pathsWithoutOutcome == 0 && layoutProblems == 0;
}

void LayoutTable::Add(const std::string& language, const LevelExploration& exploration) {
    Row& row = _rows[language.empty() ? "default" : language];
    // try_emplace does not overwrite, so known kinds start at zero but counts from earlier levels
    // stay.
    for (std::string_view kind : Player::kLayoutProblemKinds) row.try_emplace(std::string(kind), 0);
    row.try_emplace("total", 0);
    for (const PathRecord& path : exploration.paths) {
        for (const auto& [kind, count] : path.layoutProblemKinds) row[kind] += count;
        row["total"] += path.layoutProblems;
    }
}

int64_t LayoutTable::Total() const {
    int64_t total = 0;
    // Add puts a total in each row it makes, so at finds one.
    for (const auto& [language, row] : _rows) total += row.at("total");
    return total;
}

Coverage MeasureCoverage(const LevelExploration& exploration, const std::string& source, const TextTable& texts) {
    Coverage coverage;
    std::map<std::string, std::set<std::string>> offered, picked;
    std::set<std::string> shown;  // dialog ids and option labels
    std::set<std::string> dialogs;
    // Checkpoints the search started from count as reached even if no path reports them.
    std::set<int32_t> reached{exploration.checkpoints.begin(), exploration.checkpoints.end()};
    for (const PathRecord& path : exploration.paths) {
        for (const OfferedChoice& offer : path.choices) {
            offered[offer.choice].insert(offer.options.begin(), offer.options.end());
            picked[offer.choice].insert(offer.picked);
            shown.insert(offer.options.begin(), offer.options.end());
        }
        shown.insert(path.dialogs.begin(), path.dialogs.end());
        dialogs.insert(path.dialogs.begin(), path.dialogs.end());
        reached.insert(path.checkpointsReached.begin(), path.checkpointsReached.end());
        if (path.outcome == PathOutcome::NoOutcome) ++coverage.pathsWithoutOutcome;
        coverage.layoutProblems += path.layoutProblems;
    }
    // Options are pooled by choice name: if "door" offers open and leave and only open is ever
    // picked, the entry is "door: leave".
    for (const auto& [choice, options] : offered)
        for (const std::string& option : options)
            if (!picked[choice].count(option)) coverage.optionsNeverPicked.push_back(choice + ": " + option);
    // Holds the literals already reported, so one that is both an unoffered option and an unshown
    // text is listed once.
    std::set<std::string> named;
    for (const LuaLiteral& literal : ReadLuaLiterals(source)) {
        // An option the script adds by name that no choice ever offered.
        if (literal.call == "AddChoice" && literal.argument == 1 && !shown.count(literal.text) &&
            named.insert(literal.text).second)
            coverage.optionsNeverPicked.push_back(literal.text + " (never offered)");
        if (texts.Has(literal.text) && !shown.count(literal.text) && named.insert(literal.text).second)
            coverage.textsNeverShown.push_back(literal.text);
    }
    // With languages en and fr, a dialog with only an en text is listed under fr; a dialog absent
    // from the sheet is listed under both.
    for (const std::string& id : shown)
        for (const std::string& language : texts.languages)
            // An option's name is a text only when the sheet has it; a dialog's always is.
            if ((texts.Has(id) || dialogs.count(id)) && !texts.Has(id, language))
                coverage.textsMissing[language].push_back(id);
    for (int32_t number : NumberedCheckpoints(source))
        if (!reached.count(number)) coverage.checkpointsNeverReached.push_back(number);
    return coverage;
}

}  // namespace Game::Authoring
