// quill-play: plays one level headless or in a window; see --help.
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/app/Application.h"
#include "apps/quill-play/Transcripts.h"
#include "game/player/LevelPlayer.h"
#include "game/player/PlayerCommandLine.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

using namespace Game::Player;

int Play(PlayerCommandLine& line) {
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (line.tracePath == "-") {
        traceOut = &std::cout;
    } else if (!line.tracePath.empty()) {
        traceFile.open(line.tracePath, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "quill-play: cannot write the trace " << line.tracePath << "\n";
            return ExitUsage;
        }
        traceOut = &traceFile;
    }
    // A transcript needs the whole trace; --trace then gets it when the run is over.
    std::ostringstream transcript;
    line.settings.trace = QuillPlay::WantsTranscript(line) ? &transcript : traceOut;
    if (!line.settings.screenshotFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(line.settings.screenshotFolder, error);
    }
    Engine::ApplicationSettings app;
    app.display.mode = ModeOf(line.display);
    app.display.title = "quill-play " + line.settings.level;
    std::optional<Engine::Application> application;
    try {
        application.emplace(app);
    } catch (const Engine::NoDisplayError&) {
        std::cerr << "quill-play: no display; use --headless\n";
        return ExitError;
    }
    const bool window = application->GetDisplay().Mode() == Engine::DisplayMode::Window;
    line.settings.realTaps = window;
    // The player reports errors itself, with their tracebacks; the console log would repeat them.
    Engine::Log::SetEnabled(false);
    std::unique_ptr<Engine::IAudioBackend> speakers = window ? Engine::SdlAudioBackend::Open() : nullptr;
    if (window && !speakers) std::cerr << "quill-play: no audio device; sounds are traced but not heard\n";
    LevelPlayer player(line.settings, &application->GetDisplay(), std::move(speakers));
    PlayResult result = player.Play([&] { application->Run(1); });
    std::cerr << "quill-play: " << result.reason << " after " << std::fixed << std::setprecision(3) << result.seconds
              << " s (" << result.frames << " frames)\n";
    if (!QuillPlay::WantsTranscript(line)) return result.exitStatus;
    if (traceOut) *traceOut << transcript.str() << std::flush;
    return QuillPlay::FinishTranscripts(line, transcript.str(), result.exitStatus, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (auto* status = std::get_if<int>(&parsed)) return *status;
    return Play(std::get<PlayerCommandLine>(parsed));
}
