/*
 * Defines the options of the level player and turns the arguments into a PlayerCommandLine, then
 * helps open what those options ask for. ParseCommandLine registers everything through AddOptions
 * and AddTranscriptOptions, with the display and language options in functions of their own so
 * that another command can add them too. Options write straight into the caller's variables, which
 * must therefore live until Parse has run. OpenApplication and OpenSpeakers come later, and report
 * a missing display or audio device on standard error with a null result.
 */
#include "game/player/PlayerCommandLine.h"

#include "data/texts/PseudoLocalization.h"
#include "engine/app/Application.h"
#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "framework/localization/SystemLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <iostream>
#include <ostream>

namespace Game::Player {
namespace {

// The exit statuses here are plain text, so a change to an Exit constant has to be repeated by
// hand.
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

// The raw string opens with a line break, which is part of the footer.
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
    // Receives the number of characters read through %n, which sscanf does not count among its
    // five results.
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%f %c %f %c %lf%n", &tap.screen.x, &comma, &tap.screen.y, &at, &tap.seconds,
                    &consumed) != 5 ||
        comma != ',' || at != '@' || static_cast<size_t>(consumed) != text.size() || !std::isfinite(tap.screen.x) ||
        !std::isfinite(tap.screen.y) || !std::isfinite(tap.seconds) || tap.seconds < 0)
        return std::nullopt;
    return tap;
}

// Taps are collected as strings in `taps`, not in the settings: ParseCommandLine converts them
// once parsing has succeeded.
void AddOptions(Engine::CommandLine& app, PlayerCommandLine& line, std::vector<std::string>& taps) {
    LevelPlayerSettings& s = line.settings;
    app.Add("LEVEL", s.level, "a .lua file or a level address in the content catalogue").Required();
    app.Add("--checkpoint", s.checkpoint, "the checkpoint passed to the script's PlayById")
        .Range(1, std::numeric_limits<int32_t>::max())
        .ShowDefault();
    // Kept as a handle so that --choose-index below can exclude it: a run is answered by names or
    // by positions, not both.
    Engine::CommandOption names =
        app.Add("--choose", s.chooseNames, "NAME[,NAME...]: the options to tap, one per choice in the order offered")
            .Delimiter(',');
    app.Add("--choose-index", s.chooseIndices, "I[,I...]: the same by position, 1 for the first option")
        .Delimiter(',')
        .PositiveFinite()
        .Excludes(names);
    // An empty string from the check means the tap is accepted; other text is the error message.
    app.Add("--tap", taps, "X,Y@SECONDS: a tap at pixel (X, Y) at that game time; repeatable. Headless too, a choice "
            "without an answer waits for a tap still to come")
        .Check([](const std::string& text) { return ParseTap(text) ? "" : "expected X,Y@SECONDS, got " + text; });
    // OneOf lets just the two words through, so whatever is not "end" here is "outcome".
    app.Add(
           "--until",
           [&s](const std::string& until) { s.stopWhen = until == "end" ? StopWhen::End : StopWhen::Outcome; },
           "outcome: stop at \"lvcom\" or \"levelfail\"; end: play on until the level's timelines end")
        .OneOf({"outcome", "end"})
        .DefaultText("outcome");
    app.Add("--max-seconds", s.maxSeconds, "the most game time to play").PositiveFinite().ShowDefault();
    // Passes references to the line's own fields, so the shared function fills them in place.
    AddDisplayOptions(app, {line.display, s.screenshotEvery, s.screenshotFolder, s.screenshotAtEnd},
                      "open a window; a choice without an answer waits for a tap");
    app.Add("--trace", line.tracePath, "FILE or -: one JSON object per line for every event of the level");
    AddLanguageOption(app, s.language);
    app.Flag("--strict", s.strict,
             "end with status 2 at the first content problem (an unknown actor, point, text, ...); without it "
             "each is reported on standard error and the level goes on as the game would");
    // Set before the option is added, so there is a default to show and to keep when --content is
    // absent.
    s.contentRoot = Engine::DefaultContentRoot();
    app.Add("--content", s.contentRoot, "DIR: another content root").ExistingDirectory().ShowDefault();
}

// --record and --expect can be combined with each other, but neither goes with --watch, which may
// play many runs.
void AddTranscriptOptions(Engine::CommandLine& app, PlayerCommandLine& line) {
    Engine::CommandOption record = app.Add("--record", line.recordPath, "FILE: write the trace as a golden transcript");
    Engine::CommandOption expect =
        app.Add("--expect", line.expectPath,
                "FILE: compare the trace with a golden transcript, event by event; the first "
                "difference is printed")
            .ExistingFile();
    app.Flag("--watch", line.watch,
             "play again whenever the level, a module it requires, a template, a text sheet or a sprite "
             "the run read is saved, from the checkpoint the level was last at; an error stays on screen "
             "until the next save. Headless, each run's trace is printed and the player waits for saves "
             "until it is interrupted")
        .Excludes(record)
        .Excludes(expect);
}

}  // namespace

void AddDisplayOptions(Engine::CommandLine& line, const DisplayOptions& options, const std::string& windowHelp) {
    // The lambdas below capture the caller's PlayerDisplay through this reference, not `options`,
    // which may be a temporary gone by the time Parse calls them.
    PlayerDisplay& display = options.display;
    Engine::CommandOption headless = line.Flag(
        "--headless", [&display] { display = PlayerDisplay::Headless; },
        "draw on a surface in memory (the default without a display)");
    Engine::CommandOption window = line.Flag(
        "--window", [&display] { display = PlayerDisplay::Window; }, windowHelp);
    Engine::CommandOption noRender = line.Flag(
        "--no-render", [&display] { display = PlayerDisplay::NoRender; },
        "headless without drawing, for speed (no screenshots)");
    // The three exclusions cover each pair of display flags. With none of them given, `display`
    // keeps the value the caller set beforehand.
    headless.Excludes(window).Excludes(noRender);
    window.Excludes(noRender);
    Engine::CommandOption every =
        line.Add("--screenshot-every", options.screenshotEvery, "S: a PNG frame every S game seconds").PositiveFinite();
    Engine::CommandOption out = line.Add("--out", options.screenshotFolder, "DIR: the folder of --screenshot-every");
    // Needed in both directions: an interval without a folder is refused, and so is a folder
    // without an interval. --screenshot-at-end names its own file and needs neither.
    every.Needs(out);
    out.Needs(every);
    Engine::CommandOption atEnd =
        line.Add("--screenshot-at-end", options.screenshotAtEnd, "FILE: a PNG of the last frame");
    // Nothing is drawn to take a picture of.
    noRender.Excludes(every).Excludes(atEnd);
}

Engine::DisplayMode ModeOf(PlayerDisplay display) {
    switch (display) {
        case PlayerDisplay::Headless:
            return Engine::DisplayMode::Headless;
        case PlayerDisplay::Window:
            return Engine::DisplayMode::Window;
        case PlayerDisplay::NoRender:
            return Engine::DisplayMode::Null;
        // Leaves the switch for the return below, which also answers for a value outside the
        // enumerators.
        case PlayerDisplay::Auto:
            break;
    }
    return Engine::DisplayMode::Auto;
}

std::variant<PlayerCommandLine, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                      std::ostream& err) {
    Engine::CommandLine app({.description = kDescription,
                             .name = "quill-play",
                             .version = Engine::VersionLine("quill-play"),
                             .footer = kFooter,
                             .usageStatus = ExitUsage});
    PlayerCommandLine line;
    std::vector<std::string> taps;
    AddOptions(app, line, taps);
    AddTranscriptOptions(app, line);
    // A status here ends the run, whether help was asked for or the usage was wrong; the settings
    // are then dropped.
    if (std::optional<int> status = app.Parse(argc, argv, out, err)) return *status;
    // Each string has already passed the --tap check, which calls the same ParseTap, so the
    // optional holds a value. Loosening that check would break this dereference.
    for (const std::string& text : taps) line.settings.taps.push_back(*ParseTap(text));
    // Puts taps in time order whatever their order on the command line; the stable sort keeps taps
    // at the same time as they were typed. Taps 1,1@2 then 5,5@1 then 9,9@2 become 5,5 then 1,1
    // then 9,9.
    std::stable_sort(line.settings.taps.begin(), line.settings.taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.seconds < b.seconds; });
    return line;
}

// The check accepts or refuses the code but does not convert it, so whoever uses `language` has to
// interpret a code, a name or the pseudo-language.
void AddLanguageOption(Engine::CommandLine& line, std::string& language) {
    line.Add("--lang", language,
             "CODE: the language of the texts (en, es, ... or English, Spanish, ...; pseudo: English "
             "accented, 40% longer, in brackets)")
        .Check([](const std::string& code) {
            return code == Kestra::Localization::kPseudoLanguage || Kestra::Localization::ParseSystemLanguage(code)
                       ? ""
                       : "unknown language " + code;
        });
}

// Only a missing display becomes null; other exceptions from the constructor reach the caller.
std::unique_ptr<Engine::Application> OpenApplication(const Engine::ApplicationOptions& settings, const std::string& program) {
    try {
        return std::make_unique<Engine::Application>(settings);
    } catch (const Engine::NoDisplayError&) {
        std::cerr << program << ": no display; use --headless\n";
        return nullptr;
    }
}

std::unique_ptr<Engine::IAudioBackend> OpenSpeakers(Engine::Application& application, const std::string& program) {
    // Asks the opened display for its mode, not the command line, where the choice may still be
    // Auto. This null comes without a message, unlike the one for a missing device.
    if (application.GetDisplay().Mode() != Engine::DisplayMode::Window) return nullptr;
    // Remembered so that logging goes back to what it was, and is not switched on for a caller
    // that had it off.
    const bool logging = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);  // the engine's reason is for authors; players get the sentence
    std::unique_ptr<Engine::IAudioBackend> speakers = Engine::SdlAudioBackend::Open();
    Engine::Log::SetEnabled(logging);
    if (!speakers) std::cerr << program << ": no audio device; sounds are traced but not heard\n";
    return speakers;
}

}  // namespace Game::Player
