#pragma once
// The level player's command line: `quill-play [options] LEVEL`.
#include "engine/app/Display.h"
#include "game/player/LevelPlayer.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <variant>

namespace Engine {
class Application;
struct ApplicationOptions;
class CommandLine;
class IAudioBackend;
}

namespace Game::Player {

enum class PlayerDisplay {
    Auto,      // a window when the machine has a display, headless otherwise
    Headless,  // drawn on a surface in memory
    Window,
    NoRender,  // headless without drawing
};

// The engine's display mode for the option.
Engine::DisplayMode ModeOf(PlayerDisplay display);

// Where a run's frames go, and which of them are saved as PNGs.
struct DisplayOptions {
    PlayerDisplay& display;
    double& screenshotEvery;
    std::filesystem::path& screenshotFolder;
    std::filesystem::path& screenshotAtEnd;
};

// --headless, --window (`windowHelp` says what it does), --no-render and the screenshot options,
// which quill-play and quill share.
void AddDisplayOptions(Engine::CommandLine& line, const DisplayOptions& options, const std::string& windowHelp);

// --lang, which quill-play and quill share: a language by code or name, or the pseudo-language.
void AddLanguageOption(Engine::CommandLine& line, std::string& language);

// The application with its display; null after telling `program`'s user there is no display for
// the window asked for.
std::unique_ptr<Engine::Application> OpenApplication(const Engine::ApplicationOptions& settings, const std::string& program);
// The audio device's backend for a window (null headless); null after telling `program`'s user, in
// one sentence, that the machine has no audio device.
std::unique_ptr<Engine::IAudioBackend> OpenSpeakers(Engine::Application& application, const std::string& program);

struct PlayerCommandLine {
    LevelPlayerSettings settings;  // its streams are left unset
    PlayerDisplay display = PlayerDisplay::Auto;
    std::string tracePath;   // "-" for standard output; empty for no trace
    std::string recordPath;  // the trace written as a golden transcript; empty for none
    std::string expectPath;  // a golden transcript the trace must match; empty for none
    bool watch = false;      // play again from the last checkpoint whenever a file the run read is saved
};

// The options, or the exit status when the run ends here: 0 after --help, ExitUsage after a usage
// error (its message written to `err`).
std::variant<PlayerCommandLine, int> ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                      std::ostream& err);

}  // namespace Game::Player
