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
    std::string language;
    bool draw = false;
    bool json = false;
    std::filesystem::path recordFolder;
    std::filesystem::path expectFolder;
    std::filesystem::path player;
};

class Report {
public:
    Report(const ExploreOptions& options, std::ostream& out, std::ostream& err);

    void Add(const Game::Authoring::LevelExploration& exploration, const Game::Authoring::Coverage& coverage);
    // Writes the JSON document when asked for one; the exit status.
    int Finish();

private:
    void Print(const Game::Authoring::LevelExploration& exploration, const Game::Authoring::Coverage& coverage);
    void Transcripts(const Game::Authoring::LevelExploration& exploration);
    void Expect(const std::string& level, const std::vector<std::string>& names,
                const std::vector<Game::Authoring::PathRecord>& paths);

    const ExploreOptions& _options;
    std::ostream& _out;
    std::ostream& _err;
    nlohmann::ordered_json _levels = nlohmann::ordered_json::array();
    bool _pathFaults = false;
    bool _stopped = false;
    bool _transcriptsDiffer = false;
};

// The file name of a path's transcript: level, checkpoint and answers ("Level1.cp1.opt_a.opt_b").
std::string TranscriptName(const std::string& level, const Game::Authoring::PathRecord& path);

}  // namespace QuillExplore
