/*
 * Turns the explorations of levels into output and an exit status. Add takes one exploration at a
 * time: it notes faults, adds to the layout table, writes or compares transcripts, and then prints
 * a summary or stores a JSON entry, depending on the options. Finish comes after the last Add,
 * since it writes the JSON document or the layout table from what has gathered and derives the
 * status from three flags, which are set along the way and never cleared. Stopped searches and
 * transcript differences go to the error stream, so the JSON on the other stays a single document.
 */
#include "apps/quill-explore/Report.h"

#include "game/authoring/Transcript.h"
#include "game/player/LayoutProblems.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fstream>
#include <ostream>
#include <set>

namespace QuillExplore {
namespace {

using namespace Game::Authoring;
using Json = nlohmann::ordered_json;

constexpr int kPathFault = 1;
constexpr int kStopped = 2;
constexpr int kTranscriptsDiffer = 3;

// A path may fail the level and still be in order; an outcome other than these two makes the exit
// status 1 unless a higher one applies.
bool IsFault(PathOutcome outcome) {
    return outcome != PathOutcome::Completed && outcome != PathOutcome::Failed;
}

// A level named by its file is named by the file's stem.
std::string LevelName(const std::string& level) {
    std::error_code error;
    // levels/my-level.lua gives my-level, while Level1 stays as it is unless a file of that name
    // exists. Without this the folders would end up in the transcripts' names.
    return std::filesystem::is_regular_file(level, error) ? std::filesystem::path(level).stem().string() : level;
}

// nlohmann makes an object of a list whose items are all pairs beginning with a string, and
// ordered_json keeps the keys in the order written here.
Json PathJson(const PathRecord& path) {
    return {{"checkpoint", path.checkpoint},
            {"answers", path.AnswerNames()},
            {"outcome", OutcomeName(path.outcome)},
            {"reason", path.reason},
            {"seconds", path.seconds},
            {"checkpoints", path.checkpointsReached},
            {"errors", path.errors},
            {"layoutProblems", path.layoutProblems}};
}

Json CoverageJson(const Coverage& coverage) {
    return {{"optionsNeverPicked", coverage.optionsNeverPicked},
            {"textsNeverShown", coverage.textsNeverShown},
            {"textsMissing", coverage.textsMissing},
            {"checkpointsNeverReached", coverage.checkpointsNeverReached},
            {"pathsWithoutOutcome", coverage.pathsWithoutOutcome},
            {"layoutProblems", coverage.layoutProblems}};
}

void PrintCoverage(std::ostream& out, const Coverage& coverage) {
    if (coverage.Complete()) {
        out << "  coverage: every option picked, every text shown and present, every checkpoint reached\n";
        return;
    }
    // Prints nothing for an empty list, so only real gaps appear; auto lets one lambda serve
    // whatever containers the coverage uses.
    auto line = [&](const char* what, const auto& items) {
        if (!items.empty()) out << fmt::format("  {}: {}\n", what, fmt::join(items, ", "));
    };
    line("options never picked", coverage.optionsNeverPicked);
    line("texts never shown", coverage.textsNeverShown);
    for (const auto& [language, ids] : coverage.textsMissing)
        out << fmt::format("  texts missing in {}: {}\n", language, fmt::join(ids, ", "));
    line("checkpoints never reached", coverage.checkpointsNeverReached);
    if (coverage.pathsWithoutOutcome) out << fmt::format("  paths without an outcome: {}\n", coverage.pathsWithoutOutcome);
    if (coverage.layoutProblems) out << fmt::format("  layout problems: {}\n", coverage.layoutProblems);
}

}  // namespace

std::string TranscriptPrefix(const std::string& level, const std::string& language) {
    return language.empty() ? LevelName(level) : LevelName(level) + "." + language;
}

// A path without choices ends at its checkpoint, as in Level1.cp1. The name is built only from the
// prefix, checkpoint and answers, so the same path finds the same file in a later run.
std::string TranscriptName(const std::string& prefix, const PathRecord& path) {
    std::string name = fmt::format("{}.cp{}", prefix, path.checkpoint);
    for (const std::string& answer : path.AnswerNames()) name += "." + answer;
    return name;
}

// Keeps references, so the options and both streams must outlive the report.
Report::Report(const ExploreOptions& options, std::ostream& out, std::ostream& err)
    : _options(options), _out(out), _err(err) {}

void Report::Add(const LevelExploration& exploration, const std::string& language, const Coverage& coverage) {
    const std::string title = language.empty() ? exploration.level : exploration.level + " [" + language + "]";
    // A path with layout problems counts as a fault even when it completed. The flag is only ever
    // switched on, so one such path in any level decides.
    for (const PathRecord& path : exploration.paths) _pathFaults |= IsFault(path.outcome) || path.layoutProblems > 0;
    if (!exploration.stopped.empty()) {
        _stopped = true;
        _err << "quill-explore: " << title << ": " << exploration.stopped << "\n";
    }
    _layout.Add(language, exploration);
    // Runs for both kinds of output. The language in the prefix keeps the runs of one level in two
    // languages from sharing files.
    Transcripts(exploration, TranscriptPrefix(exploration.level, language));
    if (!_options.json) {
        Print(exploration, title, coverage);
        return;
    }
    Json paths = Json::array();
    for (const PathRecord& path : exploration.paths) paths.push_back(PathJson(path));
    _levels.push_back({{"level", exploration.level},
                       {"language", language},
                       {"checkpoints", exploration.checkpoints},
                       {"stopped", exploration.stopped},
                       {"paths", paths},
                       {"coverage", CoverageJson(coverage)}});
}

void Report::Print(const LevelExploration& exploration, const std::string& title, const Coverage& coverage) {
    _out << fmt::format("{}: {} paths from checkpoint{} {}\n", title, exploration.paths.size(),
                        exploration.checkpoints.size() == 1 ? "" : "s", fmt::join(exploration.checkpoints, ", "));
    for (const PathRecord& path : exploration.paths) {
        std::string answers = path.choices.empty() ? "(no choice)" : fmt::format("{}", fmt::join(path.AnswerNames(), " > "));
        // The widths are minimums: short values are padded into columns, and a list of answers
        // longer than 40 characters is printed in full and shifts the rest of its line.
        _out << fmt::format("  {:<12} cp{}  {:<40} {:7.2f} s", OutcomeName(path.outcome), path.checkpoint, answers,
                            path.seconds);
        if (!path.checkpointsReached.empty()) _out << fmt::format("  checkpoints {}", fmt::join(path.checkpointsReached, ", "));
        _out << "\n";
        if (IsFault(path.outcome)) _out << "      " << path.reason << "\n";
        if (path.layoutProblems) _out << fmt::format("      {} layout problems\n", path.layoutProblems);
    }
    PrintCoverage(_out, coverage);
}

void Report::Transcripts(const LevelExploration& exploration, const std::string& prefix) {
    std::vector<std::string> names;
    // names[i] belongs to exploration.paths[i]; the loops here and in Expect rely on that.
    for (const PathRecord& path : exploration.paths) names.push_back(TranscriptName(prefix, path));
    if (!_options.recordFolder.empty())
        for (size_t i = 0; i < names.size(); ++i) {
            std::ofstream file(_options.recordFolder / (names[i] + ".jsonl"), std::ios::trunc);
            for (const std::string& line : exploration.paths[i].trace) file << line << '\n';
            // Flushing brings write errors out now, and the stream also counts as failed if the
            // file could not be opened, so one test covers both.
            if (!file.flush()) _err << "quill-explore: cannot write the transcript " << names[i] << ".jsonl\n";
        }
    if (!_options.expectFolder.empty()) Expect(prefix, names, exploration.paths);
}

void Report::Expect(const std::string& prefix, const std::vector<std::string>& names,
                    const std::vector<PathRecord>& paths) {
    std::set<std::string> played;
    for (size_t i = 0; i < names.size(); ++i) {
        played.insert(names[i] + ".jsonl");
        const std::filesystem::path file = _options.expectFolder / (names[i] + ".jsonl");
        std::ifstream in(file);
        if (!in) {
            _err << "quill-explore: no transcript " << file.string() << "\n";
            _transcriptsDiffer = true;
            continue;
        }
        if (auto difference = CompareTranscripts(ReadTraceLines(in), paths[i].trace)) {
            _err << "quill-explore: the trace differs from " << file.string() << " at " << difference->message << "\n";
            _transcriptsDiffer = true;
        }
    }
    // A transcript that no path plays any more is a path the level lost.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_options.expectFolder, error)) {
        const std::string name = entry.path().filename().string();
        // The ".cp" after the prefix limits this to the level and language at hand: for Level1 it
        // passes over Level10.cp1.jsonl and Level1.es.cp1.jsonl, which belong to other
        // explorations.
        if (name.starts_with(prefix + ".cp") && name.ends_with(".jsonl") && !played.count(name)) {
            _err << "quill-explore: no path plays the transcript " << entry.path().string() << "\n";
            _transcriptsDiffer = true;
        }
    }
}

// Shown when languages were asked for, or when a problem needs finding.
void Report::PrintLayoutTable() {
    if (_options.languages.empty() && _layout.Total() == 0) return;
    _out << "layout problems by language:\n" << fmt::format("  {:<10}", "language");
    for (std::string_view kind : Game::Player::kLayoutProblemKinds) _out << fmt::format(" {:>12}", kind);
    _out << fmt::format(" {:>8}\n", "total");
    // Each row needs an entry for every kind and for "total", because at() throws when a key is
    // missing.
    for (const auto& [language, row] : _layout.Rows()) {
        _out << fmt::format("  {:<10}", language);
        for (std::string_view kind : Game::Player::kLayoutProblemKinds)
            _out << fmt::format(" {:>12}", row.at(std::string(kind)));
        _out << fmt::format(" {:>8}\n", row.at("total"));
    }
}

int Report::Finish() {
    if (_options.json)
        _out << Json{{"levels", _levels}, {"layoutProblemsByLanguage", _layout.Rows()}}.dump(2) << "\n";
    else
        PrintLayoutTable();
    // The highest status wins: differing transcripts give 3 even if a search also stopped, and a
    // stopped search gives 2 even if some path was at fault.
    if (_transcriptsDiffer) return kTranscriptsDiffer;
    if (_stopped) return kStopped;
    return _pathFaults ? kPathFault : 0;
}

}  // namespace QuillExplore
