/*
 * Turns the arguments into a GameCommandLine by binding options to its fields and letting the
 * parser fill them. The result is either the filled structure or an exit status, so a caller must
 * test which one it got before starting a session. Paths for the trace and the script are only
 * stored here; nothing is opened.
 */
#include "game/session/GameCommandLine.h"

#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"

#include <ostream>

namespace Game::Session {
namespace {

using Player::PlayerDisplay;

// Help text for players, which also states rules that other code keeps: the session turns the end
// of a script into a quit and fails a step that exceeds its timeout. Change the text together with
// that behaviour.
constexpr const char* kDescription =
    R"(Plays the game: the levels in order from the furthest one unlocked, the victory, lose and restart
views between them, progress kept in the player's save.

--input FILE is a player's script for headless runs and tests, one step a line, each waiting until it
can act:
  choose NAME    answer the next choice offered with its option NAME
  press PATH     tap a button found by its object path (e.g. VictoryView/buttonNextLevel) at its
                 centre, once it is visible and interactable
  tap X,Y        tap the screen at pixel (X, Y) from the top left
  key NAME       press a key: Escape (back, or quit where there is no back), Enter, Backspace, 1 to 9
  wait SECONDS   let game time pass
  quit           quit the game (progress is saved)
Lines starting with '#' are comments. A step that cannot act within --step-timeout game seconds
fails the run with a message naming the step and its line; the end of the script is a quit.

Exit status: 0 after quit or a closed window, 2 on an error (a script error, a step that timed out,
--max-seconds reached), 64 for bad usage.)";

// The literal starts with a line break, which kDescription does not, so the footer begins with an
// empty line.
constexpr const char* kFooter = R"(
Examples:
  quill                                   play in a window (headless without a display)
  quill --no-render --input session.txt --trace -
  quill --headless --input session.txt --screenshot-every 1 --out frames)";

// The options write into `line` when Parse runs, so `line` must still exist then. A field whose
// option is not given keeps the value it had before.
void AddOptions(Engine::CommandLine& app, GameCommandLine& line) {
    GameSessionSettings& s = line.settings;
    Player::AddDisplayOptions(app, {line.display, s.screenshotEvery, s.screenshotFolder, s.screenshotAtEnd},
                              "open a window (the default with a display)");
    app.Add("--data-dir", s.dataDir,
            "DIR: where the save and the preferences live (default: the application data directory)");
    // Assigned before parsing, so that it stands when --content is absent and is overwritten when
    // it is given.
    s.contentRoot = Engine::DefaultContentRoot();
    app.Add("--content", s.contentRoot, "DIR: another content root").ExistingDirectory().ShowDefault();
    Player::AddLanguageOption(app, s.language);
    app.Flag("--log", s.log, "write the engine's log to standard error (off for players)");
    app.Add("--trace", line.tracePath,
            "FILE or -: one JSON object per line for every event of the levels and the game");
    app.Add("--input", line.inputPath, "FILE: the player's script (see above)").ExistingFile();
    app.Add("--step-timeout", s.stepTimeout, "S: game seconds a step of --input may wait")
        .PositiveFinite()
        .ShowDefault();
    app.Add("--max-seconds", s.maxSeconds, "S: the most game time to play (default: no limit)").PositiveFinite();
}

}  // namespace

std::variant<GameCommandLine, int> ParseGameCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                        std::ostream& err) {
    Engine::CommandLine app({.description = kDescription,
                             .name = "quill",
                             .version = Engine::VersionLine("quill"),
                             .footer = kFooter,
                             .usageStatus = ExitUsage});
    GameCommandLine line;
    AddOptions(app, line);
    // A status means the run ends here, and the partly filled `line` is dropped.
    if (std::optional<int> status = app.Parse(argc, argv, out, err)) return *status;
    return line;
}

}  // namespace Game::Session
