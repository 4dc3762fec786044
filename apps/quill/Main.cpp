// quill: the game, in a window or headless; see --help.
#include "engine/app/Application.h"
#include "game/session/GameCommandLine.h"
#include "game/session/GameSession.h"

#include <fstream>
#include <iostream>

namespace {

using namespace Game::Session;
using Game::Player::PlayerDisplay;

// The script's steps into the settings; false with the message written when it does not read.
bool ReadInput(GameCommandLine& line) {
    // No script is not an error: the settings keep the input they already have.
    if (line.inputPath.empty()) return true;
    std::ifstream in(line.inputPath);
    auto parsed = ParseInputScript(in);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        std::cerr << "quill: " << line.inputPath.string() << " " << *message << "\n";
        return false;
    }
    // Moving the variant lets std::get hand over the vector without copying the steps.
    line.settings.input = std::get<std::vector<InputStep>>(std::move(parsed));
    return true;
}

// The script and the trace file are dealt with first, so a bad path or script ends with ExitUsage
// before a folder is made or the application opens.
int Play(GameCommandLine& line) {
    if (!ReadInput(line)) return ExitUsage;
    // Declared at function level because the settings keep a pointer to it: it must outlive the
    // session, which is created later and so destroyed earlier.
    std::ofstream traceFile;
    if (line.tracePath == "-") {
        line.settings.trace = &std::cout;
    } else if (!line.tracePath.empty()) {
        traceFile.open(line.tracePath, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "quill: cannot write the trace " << line.tracePath << "\n";
            return ExitUsage;
        }
        line.settings.trace = &traceFile;
    }
    // The error_code overload keeps a failure from throwing. The code is not looked at, so a
    // folder that cannot be made does not stop the start here.
    std::error_code error;
    if (!line.settings.screenshotFolder.empty()) std::filesystem::create_directories(line.settings.screenshotFolder, error);
    if (!line.settings.dataDir.empty()) std::filesystem::create_directories(line.settings.dataDir, error);
    Engine::ApplicationOptions app;
    app.display.mode = Game::Player::ModeOf(line.display);
    app.display.title = "Quill";
    const std::unique_ptr<Engine::Application> application = Game::Player::OpenApplication(app, "quill");
    if (!application) return ExitError;
    // The session is given the application's display, so it is declared after the application and
    // destroyed before it.
    GameSession session(line.settings, &application->GetDisplay(), Game::Player::OpenSpeakers(*application, "quill"));
    // The session has told of whatever ended the run early.
    return session.Run([&] { application->Run(1); }).exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = ParseGameCommandLine(argc, argv, std::cout, std::cerr);
    if (auto* status = std::get_if<int>(&parsed)) return *status;
    return Play(std::get<GameCommandLine>(parsed));
}
