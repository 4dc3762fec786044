#pragma once
// What quill-explore prints: a summary for people or one JSON document, the transcripts it
// writes or checks, and its exit status.
#include "game/authoring/Coverage.h"
#include "game/authoring/Explorer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace QuillExplore {

struct ExploreOptions {
    std::vector<std::string> levels;
    Game::Authoring::ExploreSettings search;
    size_t jobs = 1;
    double maxSeconds = 300;  // game time per path
    std::filesystem::path contentRoot = "content";
    std::vector<std::string> languages;  // each level is explored once per language; none: English
    bool draw = false;
    bool json = false;
    std::filesystem::path recordFolder;
    std::filesystem::path expectFolder;
    std::filesystem::path player;
};

class Report {
public:
    Report(const ExploreOptions& options, std::ostream& out, std::ostream& err);

    // `language` is empty for the content's default.
    void Add(const Game::Authoring::LevelExploration& exploration, const std::string& language,
             const Game::Authoring::Coverage& coverage);
    // Writes the JSON document when asked for one; the exit status.
    int Finish();

private:
    void Print(const Game::Authoring::LevelExploration& exploration, const std::string& title,
               const Game::Authoring::Coverage& coverage);
    void Transcripts(const Game::Authoring::LevelExploration& exploration, const std::string& prefix);
    void Expect(const std::string& prefix, const std::vector<std::string>& names,
                const std::vector<Game::Authoring::PathRecord>& paths);

    const ExploreOptions& _options;
    std::ostream& _out;
    std::ostream& _err;
    void PrintLayoutTable();

    nlohmann::ordered_json _levels = nlohmann::ordered_json::array();
    Game::Authoring::LayoutTable _layout;
    bool _pathFaults = false;
    bool _stopped = false;
    bool _transcriptsDiffer = false;
};

// The start of a level's transcript names: the level, and the language when one is given
// ("Level1", "Level1.es").
std::string TranscriptPrefix(const std::string& level, const std::string& language);
// The file name of a path's transcript: the prefix, checkpoint and answers ("Level1.cp1.opt_a.opt_b").
std::string TranscriptName(const std::string& prefix, const Game::Authoring::PathRecord& path);

}  // namespace QuillExplore
