#include "game/session/GameCommandLine.h"

#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "framework/localization/SystemLanguage.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace Game::Session {
namespace {

using Player::PlayerDisplay;

constexpr const char* kDescription =
    R"(Plays the game: the levels in order from the furthest one unlocked, the victory, lose and restart
views between them, progress kept in the player's save.

--input FILE is a player's script for headless runs and tests, one step a line, each waiting until it
can act:
  choose NAME    answer the next choice offered with its option NAME
  press PATH     tap a button found by its object path (e.g. VictoryView/buttonNextLevel) at its
                 centre, once it is visible and interactable
  tap X,Y        tap the screen at pixel (X, Y) from the top left
  wait SECONDS   let game time pass
  quit           quit the game (progress is saved)
Lines starting with '#' are comments. A step that cannot act within --step-timeout game seconds
fails the run with a message naming the step and its line; the end of the script is a quit.

Exit status: 0 after quit or a closed window, 2 on an error (a script error, a step that timed out,
--max-seconds reached), 64 for bad usage.)";

constexpr const char* kFooter = R"(
Examples:
  quill                                   play in a window (headless without a display)
  quill --no-render --input session.txt --trace -
  quill --headless --input session.txt --screenshot-every 1 --out frames)";

void AddDisplayOptions(CLI::App& app, GameCommandLine& line) {
    auto* headless = app.add_flag_callback(
        "--headless", [&] { line.display = PlayerDisplay::Headless; },
        "draw on a surface in memory (the default without a display)");
    auto* window = app.add_flag_callback(
        "--window", [&] { line.display = PlayerDisplay::Window; }, "open a window (the default with a display)");
    auto* noRender = app.add_flag_callback(
        "--no-render", [&] { line.display = PlayerDisplay::NoRender; },
        "headless without drawing, for speed (no screenshots)");
    headless->excludes(window)->excludes(noRender);
    window->excludes(noRender);
    GameSessionSettings& s = line.settings;
    auto* every = app.add_option("--screenshot-every", s.screenshotEvery, "S: a PNG frame every S game seconds")
                      ->check(Engine::PositiveFinite());
    auto* out = app.add_option("--out", s.screenshotFolder, "DIR: the folder of --screenshot-every");
    every->needs(out);
    out->needs(every);
    auto* atEnd = app.add_option("--screenshot-at-end", s.screenshotAtEnd, "FILE: a PNG of the last frame");
    noRender->excludes(every)->excludes(atEnd);
}

void AddOptions(CLI::App& app, GameCommandLine& line) {
    GameSessionSettings& s = line.settings;
    AddDisplayOptions(app, line);
    app.add_option("--data-dir", s.dataDir,
                   "DIR: where the save and the preferences live (default: the application data directory)");
    s.contentRoot = Engine::DefaultContentRoot();
    app.add_option("--content", s.contentRoot, "DIR: another content root")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--lang", s.language, "CODE: the language of the texts (en, es, ... or English, Spanish, ...)")
        ->check([](const std::string& code) {
            return Kestra::Localization::ParseSystemLanguage(code) ? "" : "unknown language " + code;
        });
    app.add_flag("--log", s.log, "write the engine's log to standard error (off for players)");
    app.add_option("--trace", line.tracePath,
                   "FILE or -: one JSON object per line for every event of the levels and the game");
    app.add_option("--input", line.inputPath, "FILE: the player's script (see above)")->check(CLI::ExistingFile);
    app.add_option("--step-timeout", s.stepTimeout, "S: game seconds a step of --input may wait")
        ->check(Engine::PositiveFinite())
        ->capture_default_str();
    app.add_option("--max-seconds", s.maxSeconds, "S: the most game time to play (default: no limit)")
        ->check(Engine::PositiveFinite());
}

}  // namespace

std::variant<GameCommandLine, int> ParseGameCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                        std::ostream& err) {
    CLI::App app{kDescription, "quill"};
    app.set_version_flag("--version", Engine::VersionLine("quill"));
    app.footer(kFooter);
    GameCommandLine line;
    AddOptions(app, line);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int status = app.exit(error, out, err);
        return status == 0 ? 0 : ExitUsage;
    }
    return line;
}

}  // namespace Game::Session
