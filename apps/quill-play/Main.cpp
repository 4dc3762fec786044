// quill-play: plays one level headless or in a window; see --help.
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/app/Application.h"
#include "engine/loop/Host.h"
#include "engine/platform/FileWatcher.h"
#include "apps/quill-play/Transcripts.h"
#include "game/player/LevelPlayer.h"
#include "game/player/LevelWatch.h"
#include "game/player/PlayerCommandLine.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

namespace {

using namespace Game::Player;

// Used after a single run and, in Watch, as the ended callback. fixed and setprecision stay in
// force on std::cerr: 12.5 prints as 12.500.
void Report(const PlayResult& result) {
    std::cerr << "quill-play: " << result.reason << " after " << std::fixed << std::setprecision(3) << result.seconds
              << " s (" << result.frames << " frames)\n";
}

int PlayOnce(PlayerCommandLine& line, Engine::Application& application,
             std::unique_ptr<Engine::IAudioBackend> speakers, std::ostream* traceOut) {
    // A transcript needs the whole trace; --trace then gets it when the run is over.
    std::ostringstream transcript;
    // Has to be set before the player is made from these settings. It takes the place of the
    // stream that Play chose, which is why the trace is written out below.
    if (QuillPlay::WantsTranscript(line)) line.settings.trace = &transcript;
    LevelPlayer player(line.settings, &application.GetDisplay(), std::move(speakers));
    PlayResult result = player.Play([&] { application.Run(1); });
    Report(result);
    // Without a transcript, a trace that was asked for has already gone to its own stream during
    // the run.
    if (!QuillPlay::WantsTranscript(line)) return result.exitStatus;
    if (traceOut) *traceOut << transcript.str() << std::flush;
    return QuillPlay::FinishTranscripts(line, transcript.str(), result.exitStatus, std::cerr);
}

int Watch(PlayerCommandLine& line, Engine::Application& application, std::unique_ptr<Engine::IAudioBackend> speakers) {
    // Optional, so that construction can fail inside the try while the watcher itself lives until
    // the function ends.
    std::optional<Engine::FileWatcher> watcher;
    try {
        // An editor's save may take a few writes; the next run starts when they are done.
        watcher.emplace(Engine::FileWatcherSettings{.quiet = std::chrono::milliseconds(50), .now = {}});
    } catch (const std::system_error& error) {
        std::cerr << "quill-play: " << error.what() << "\n";
        return ExitError;
    }
    // The lambdas refer to application and watcher, so both must outlive the LevelWatch, which
    // exists only within the return statement. step tells whether the one frame was really run;
    // load advances the host alone and tells whether no quit was requested.
    LevelWatchSettings settings{.player = line.settings,
                                .display = &application.GetDisplay(),
                                .speakers = std::move(speakers),
                                .step = [&] { return application.Run(1) == 1; },
                                .load =
                                    [&] {
                                        application.GetHost().Step();
                                        return !application.GetHost().QuitRequested();
                                    },
                                .idle = {},
                                .ended = Report,
                                .saved = [](const std::vector<std::filesystem::path>& changed, int32_t checkpoint) {
                                    // Names only the first changed file, so the list must not be
                                    // empty.
                                    std::cerr << "quill-play: " << changed.front().string()
                                              << " changed; playing from checkpoint " << checkpoint << "\n";
                                }};
    // Without a window nobody sees frames between runs: wait for the next save instead.
    if (application.GetDisplay().Mode() != Engine::DisplayMode::Window)
        settings.idle = [&] {
            // The limit of one second gives control back to LevelWatch now and then even if
            // nothing is saved.
            watcher->Wait(std::chrono::seconds(1));
            return true;
        };
    return LevelWatch(std::move(settings), *watcher).Run().exitStatus;
}

int Play(PlayerCommandLine& line) {
    // Declared here because the trace may be written to it through traceOut until the run is over;
    // traceOut stays null when no trace is asked for.
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (line.tracePath == "-") {
        traceOut = &std::cout;
    } else if (!line.tracePath.empty()) {
        // Opened before the application, so a path that cannot be written fails before a window
        // appears.
        traceFile.open(line.tracePath, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "quill-play: cannot write the trace " << line.tracePath << "\n";
            return ExitUsage;
        }
        traceOut = &traceFile;
    }
    line.settings.trace = traceOut;
    if (!line.settings.screenshotFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(line.settings.screenshotFolder, error);
    }
    Engine::ApplicationOptions app;
    app.display.mode = ModeOf(line.display);
    app.display.title = "quill-play " + line.settings.level;
    const std::unique_ptr<Engine::Application> application = OpenApplication(app, "quill-play");
    if (!application) return ExitError;
    // Taken from the display that was opened, and stored before either branch below uses the
    // settings.
    const bool window = application->GetDisplay().Mode() == Engine::DisplayMode::Window;
    line.settings.realTaps = window;
    // The player reports errors itself, with their tracebacks; the console log would repeat them.
    Engine::Log::SetEnabled(false);
    std::unique_ptr<Engine::IAudioBackend> speakers = OpenSpeakers(*application, "quill-play");
    if (line.watch) return Watch(line, *application, std::move(speakers));
    return PlayOnce(line, *application, std::move(speakers), traceOut);
}

}  // namespace

int main(int argc, char** argv) {
    // Holds either an exit status, when there is nothing to play, or the parsed settings.
    auto parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (auto* status = std::get_if<int>(&parsed)) return *status;
    return Play(std::get<PlayerCommandLine>(parsed));
}
