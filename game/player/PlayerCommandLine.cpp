#include "game/player/PlayerCommandLine.h"

#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "data/texts/PseudoLocalization.h"
#include "framework/localization/SystemLanguage.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>

namespace Game::Player {
namespace {

constexpr const char* kDescription =
    R"(Plays one level of the game the way the gameplay scene hosts it, and reports how it ended.

LEVEL is a .lua file, or a level's address in the content catalogue (Level1, Level2, ...).

Exit status: 0 when the level completed ("lvcom"), 1 when it failed ("levelfail"), 2 for a script
error, a choice left without an answer headless, a screenshot that cannot be written, a content
problem with --strict, when --max-seconds ran out or when --window finds no display, 4 when the
window was closed before the level's outcome, 64 for bad usage.
With --expect: 0 when the trace matches the transcript (outcome included), 3 when it differs.
With --watch: the status of the last run when the window is closed.

In a window, the number keys pick the options of a choice, Escape quits, and F11 or Alt+Enter
toggles the full screen.
Errors go to standard error with the chunk name, line and traceback; content problems (an unknown
actor, stage point, map object, animation, skin, sound, icon, text, template or address) go there
as one line each with the place in the script that built the action and the nearest valid name.)";

constexpr const char* kFooter = R"(
Examples:
  quill-play Level1 --choose opt_watering_can,opt_peek
  quill-play my-level.lua --checkpoint 2 --choose-index 1 --trace - --no-render
  quill-play Level2 --screenshot-every 0.5 --out frames --max-seconds 60
  quill-play Level1 --choose-index 2 --expect tests/transcripts/Level1.cp1.opt_pond.jsonl
  quill-play Level2 --window --watch)";

// "X,Y@SECONDS", the tap's place in pixels and its game time.
std::optional<ScriptedTap> ParseTap(const std::string& text) {
    ScriptedTap tap;
    char comma = 0, at = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%f %c %f %c %lf%n", &tap.screen.x, &comma, &tap.screen.y, &at, &tap.seconds,
                    &consumed) != 5 ||
        comma != ',' || at != '@' || static_cast<size_t>(consumed) != text.size() || !std::isfinite(tap.screen.x) ||
        !std::isfinite(tap.screen.y) || !std::isfinite(tap.seconds) || tap.seconds < 0)
        return std::nullopt;
    return tap;
}

void AddOptions(CLI::App& app, PlayerCommandLine& line, std::vector<std::string>& taps) {
    LevelPlayerSettings& s = line.settings;
    app.add_option("LEVEL", s.level, "a .lua file or a level address in the content catalogue")->required();
    app.add_option("--checkpoint", s.checkpoint, "the checkpoint passed to the script's PlayById")
        ->check(CLI::Range(1, std::numeric_limits<int32_t>::max()))
        ->capture_default_str();
    auto* names = app.add_option("--choose", s.chooseNames,
                                 "NAME[,NAME...]: the options to tap, one per choice in the order offered")
                      ->delimiter(',');
    app.add_option("--choose-index", s.chooseIndices, "I[,I...]: the same by position, 1 for the first option")
        ->delimiter(',')
        ->check(Engine::PositiveFinite())
        ->excludes(names);
    app.add_option("--tap", taps, "X,Y@SECONDS: a tap at pixel (X, Y) at that game time; repeatable");
    app.add_option_function<std::string>(
           "--until",
           [&s](const std::string& until) { s.stopWhen = until == "end" ? StopWhen::End : StopWhen::Outcome; },
           "outcome: stop at \"lvcom\" or \"levelfail\"; end: play on until the level's timelines end")
        ->check(CLI::IsMember({"outcome", "end"}))
        ->default_str("outcome");
    app.add_option("--max-seconds", s.maxSeconds, "the most game time to play")
        ->check(Engine::PositiveFinite())
        ->capture_default_str();
    auto* headless = app.add_flag_callback(
        "--headless", [&] { line.display = PlayerDisplay::Headless; },
        "draw on a surface in memory (the default without a display)");
    auto* window = app.add_flag_callback(
        "--window", [&] { line.display = PlayerDisplay::Window; },
        "open a window; a choice without an answer waits for a tap");
    auto* noRender = app.add_flag_callback(
        "--no-render", [&] { line.display = PlayerDisplay::NoRender; },
        "headless without drawing, for speed (no screenshots)");
    headless->excludes(window)->excludes(noRender);
    window->excludes(noRender);
    app.add_option("--trace", line.tracePath, "FILE or -: one JSON object per line for every event of the level");
    auto* every = app.add_option("--screenshot-every", s.screenshotEvery, "S: a PNG frame every S game seconds")
                      ->check(Engine::PositiveFinite());
    auto* out = app.add_option("--out", s.screenshotFolder, "DIR: the folder of --screenshot-every");
    every->needs(out);
    out->needs(every);
    auto* atEnd = app.add_option("--screenshot-at-end", s.screenshotAtEnd, "FILE: a PNG of the last frame");
    // Nothing is drawn to take a picture of.
    noRender->excludes(every)->excludes(atEnd);
    app.add_option("--lang", s.language,
                   "CODE: the language of the texts (en, es, ... or English, Spanish, ...; pseudo: English "
                   "accented, 40% longer, in brackets)")
        ->check([](const std::string& code) {
            return code == Kestra::Localization::kPseudoLanguage || Kestra::Localization::ParseSystemLanguage(code)
                       ? ""
                       : "unknown language " + code;
        });
    app.add_flag("--strict", s.strict,
                 "end with status 2 at the first content problem (an unknown actor, point, text, ...); without it "
                 "each is reported on standard error and the level goes on as the game would");
    s.contentRoot = Engine::DefaultContentRoot();
    app.add_option("--content", s.contentRoot, "DIR: another content root")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
}

void AddTranscriptOptions(CLI::App& app, PlayerCommandLine& line) {
    auto* record = app.add_option("--record", line.recordPath, "FILE: write the trace as a golden transcript");
    auto* expect = app.add_option("--expect", line.expectPath,
                                  "FILE: compare the trace with a golden transcript, event by event; the first "
                                  "difference is printed")
                       ->check(CLI::ExistingFile);
    app.add_flag("--watch", line.watch,
                 "play again whenever the level, a module it requires, a template, a text sheet or a sprite "
                 "the run read is saved, from the checkpoint the level was last at; an error stays on screen "
                 "until the next save. Headless, each run's trace is printed and the player waits for saves "
                 "until it is interrupted")
        ->excludes(record)
        ->excludes(expect);
}

}  // namespace

Engine::DisplayMode ModeOf(PlayerDisplay display) {
    switch (display) {
        case PlayerDisplay::Headless:
            return Engine::DisplayMode::Headless;
        case PlayerDisplay::Window:
            return Engine::DisplayMode::Window;
        case PlayerDisplay::NoRender:
            return Engine::DisplayMode::Null;
        case PlayerDisplay::Auto:
            break;
    }
    return Engine::DisplayMode::Auto;
}

std::variant<PlayerCommandLine, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                      std::ostream& err) {
    CLI::App app{kDescription, "quill-play"};
    app.set_version_flag("--version", Engine::VersionLine("quill-play"));
    app.footer(kFooter);
    PlayerCommandLine line;
    std::vector<std::string> taps;
    AddOptions(app, line, taps);
    AddTranscriptOptions(app, line);
    try {
        app.parse(argc, argv);
        for (const std::string& text : taps) {
            std::optional<ScriptedTap> tap = ParseTap(text);
            if (!tap) throw CLI::ValidationError("--tap", "expected X,Y@SECONDS, got " + text);
            line.settings.taps.push_back(*tap);
        }
    } catch (const CLI::ParseError& error) {
        int status = app.exit(error, out, err);
        return status == 0 ? 0 : ExitUsage;
    }
    std::stable_sort(line.settings.taps.begin(), line.settings.taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.seconds < b.seconds; });
    return line;
}

}  // namespace Game::Player
