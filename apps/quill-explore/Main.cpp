// quill-explore: plays every path through the choices of levels; see --help.
#include "apps/quill-explore/Report.h"
#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "game/authoring/Coverage.h"
#include "game/authoring/Explorer.h"
#include "game/authoring/LevelArguments.h"
#include "game/authoring/PlayerProcesses.h"
#include "game/authoring/Transcript.h"
#include "game/player/LevelPlayer.h"
#include "game/player/LevelSource.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using namespace Game::Authoring;
using QuillExplore::ExploreOptions;

constexpr const char* kDescription =
    R"(Plays every path through the choices of each LEVEL, from every checkpoint a path reaches,
headless and without drawing, on worker processes of quill-play. Prints each path (its answers,
outcome, game time and checkpoints) and what the paths left uncovered: options never picked,
texts the level names that no path shows, texts a language lacks, checkpoints never reached,
paths that end without an outcome, layout problems.

Exit status: 0 when every path completes or fails, 1 when a path has a script error, a time-out,
no outcome or a layout problem, 2 when the search stopped (a cycle, or more than --max-paths paths), 3 when a
transcript of --expect differs or is missing, 64 for bad usage.)";

constexpr const char* kFooter = R"(
Examples:
  quill-explore Level1 Level2 Level3
  quill-explore my-level.lua --content my-content -j 2 --json
  quill-explore Level1 --draw --lang en,es,pseudo
  quill-explore Level1 --record tests/transcripts
  quill-explore Level1 Level2 Level3 --expect tests/transcripts)";

// On Linux this link names the running executable, so the player is looked for next to it:
// /opt/bin/quill-explore gives /opt/bin/quill-play. If the link cannot be read, the bare name
// remains, which Explore looks up in the current directory, not on PATH.
std::filesystem::path DefaultPlayer() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("quill-play") : self.parent_path() / "quill-play";
}

// The options write straight into the struct, so what main puts there first, such as jobs and
// player, stays in force for options that are not given.
void AddOptions(Engine::CommandLine& app, ExploreOptions& options) {
    AddLevelArguments(app, options.levels, options.contentRoot, true);
    app.Add("-j,--jobs", options.jobs, "N: worker processes (default: the number of cores)").PositiveFinite();
    app.Add("--max-paths", options.search.maxPaths, "N: stop a level's search beyond this many paths")
        .PositiveFinite()
        .ShowDefault();
    app.Add("--max-seconds", options.maxSeconds, "S: the most game time a path plays before it times out")
        .PositiveFinite()
        .ShowDefault();
    app.Add("--lang", options.languages,
            "CODE[,CODE...]: the languages the paths play in, each in turn (en, es, pseudo, ...)")
        .Delimiter(',');
    app.Flag("--draw", options.draw, "draw every frame (slower; runs the renderer over every path)");
    app.Flag("--json", options.json, "one JSON document on standard output instead of the summary");
    app.Add("--record", options.recordFolder, "DIR: write each path's trace as a golden transcript");
    app.Add("--expect", options.expectFolder, "DIR: compare each path's trace with its golden transcript")
        .ExistingDirectory();
    app.Add("--player", options.player, "FILE: the quill-play executable").ShowDefault();
}

// The workers, with a progress line on a terminal.
PathRunner Runner(const ExploreOptions& options, const std::string& language, const std::string& level) {
    // Redrawing one line makes sense only on a terminal; in a log the carriage returns would pile
    // up.
    const bool progress = !options.json && isatty(STDERR_FILENO);
    // Shared by the progress callback and the returned runner, both of which live on after this
    // function has returned; a reference to a local count would dangle.
    auto played = std::make_shared<size_t>(0);
    PlayerProcessSettings settings{
        options.player,
        options.contentRoot,
        language,
        options.maxSeconds,
        options.draw,
        options.jobs,
        [progress, played, level](size_t done) {
            // done counts within the current batch and *played the batches before it: after a
            // first batch of 4 jobs, done = 3 shows 7 runs.
            if (progress)
                std::cerr << fmt::format("\rquill-explore: {}: {} runs played ", level, *played + done) << std::flush;
        }};
    PathRunner run = PlayerProcessRunner(std::move(settings));
    return [run, played, progress](const std::vector<PathJob>& jobs) {
        // The batch joins the total only after it has run; added earlier, its runs would be
        // counted twice in the progress line.
        auto traces = run(jobs);
        *played += jobs.size();
        // Returns to the start of the line and erases it, so the next output does not mix with the
        // progress text.
        if (progress) std::cerr << "\r\033[K" << std::flush;
        return traces;
    };
}

int Explore(ExploreOptions& options) {
    std::error_code error;
    if (!std::filesystem::exists(options.player, error)) {
        std::cerr << "quill-explore: no level player at " << options.player << " (see --player)\n";
        return Game::Player::ExitUsage;
    }
    // The folder must exist before the report writes transcripts into it. A failure is not
    // examined here: each transcript that cannot be written is then reported by name.
    if (!options.recordFolder.empty()) std::filesystem::create_directories(options.recordFolder, error);
    const TextTable texts = ReadTextTable(options.contentRoot);
    const Engine::CatalogFile catalog = Engine::ReadCatalogFile(options.contentRoot, "catalog.json");
    QuillExplore::Report report(options, std::cout, std::cerr);
    for (const std::string& level : options.levels) {
        // A level that cannot be read ends the run at once, without the report's closing output.
        auto source = Game::Player::ReadLevel(level, catalog);
        if (!source.Ok()) {
            std::cerr << "quill-explore: " << source.error << "\n";
            return Game::Player::ExitUsage;
        }
        // The empty string stands for the content's default language and makes the loop run once.
        // With two levels and --lang en,es the search runs four times.
        const std::vector<std::string> languages =
            options.languages.empty() ? std::vector<std::string>{""} : options.languages;
        for (const std::string& language : languages) {
            // A new runner for each search starts its progress count again from 0.
            LevelExploration exploration = ExploreLevel(level, options.search, Runner(options, language, level));
            report.Add(exploration, language, MeasureCoverage(exploration, source.value, texts));
        }
    }
    return report.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    Engine::CommandLine app({.description = kDescription,
                             .name = "quill-explore",
                             .version = Engine::VersionLine("quill-explore"),
                             .footer = kFooter,
                             .usageStatus = Game::Player::ExitUsage});
    ExploreOptions options;
    // hardware_concurrency may return 0 when the number is unknown, and there must be at least one
    // worker.
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    options.player = DefaultPlayer();
    AddOptions(app, options);
    if (std::optional<int> status = app.Parse(argc, argv)) return *status;
    return Explore(options);
}
