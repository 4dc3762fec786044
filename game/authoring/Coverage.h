#pragma once
// What the paths of a level left unplayed, and the texts a language lacks.
#include "game/authoring/Explorer.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game::Authoring {

// The localization sheet's texts: id → language → text (empty cells left out).
struct TextTable {
    std::vector<std::string> languages;  // the sheet's language columns, in order
    std::map<std::string, std::map<std::string, std::string>> texts;

    bool Has(const std::string& id) const { return texts.count(id) != 0; }
    bool Has(const std::string& id, const std::string& language) const;
};

// The "Localization" entry of the content root's catalogue; empty when there is none.
TextTable ReadTextTable(const std::filesystem::path& contentRoot);

struct Coverage {
    // "choice: option" for one offered and never picked, "option (never offered)" for one the
    // script adds by a literal name that no path offers.
    std::vector<std::string> optionsNeverPicked;
    std::vector<std::string> textsNeverShown;      // localization ids the level names that no path shows
    std::map<std::string, std::vector<std::string>> textsMissing;  // language → ids shown or offered
    std::vector<int32_t> checkpointsNeverReached;  // numbered in the level, reached by no path
    size_t pathsWithoutOutcome = 0;
    int64_t layoutProblems = 0;

    bool Complete() const;
};

// `source` is the level's own script, read for the texts and checkpoints it names.
Coverage MeasureCoverage(const LevelExploration& exploration, const std::string& source, const TextTable& texts);

// The layout problems of every level explored, counted by language and kind: a row for each
// language explored, with every kind and the total, zeros included.
class LayoutTable {
public:
    using Row = std::map<std::string, int64_t>;  // kind → count, and "total"

    // `language` is empty for the content's default, which the table calls "default".
    void Add(const std::string& language, const LevelExploration& exploration);
    const std::map<std::string, Row>& Rows() const { return _rows; }
    int64_t Total() const;

private:
    std::map<std::string, Row> _rows;
};

}  // namespace Game::Authoring
