#pragma once
// The game's command line: `quill [options]`.
#include "game/player/PlayerCommandLine.h"
#include "game/session/GameSession.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <variant>

namespace Game::Session {

struct GameCommandLine {
    GameSessionSettings settings;  // its streams and steps are left unset
    Player::PlayerDisplay display = Player::PlayerDisplay::Auto;
    std::string tracePath;           // "-" for standard output; empty for no trace
    std::filesystem::path inputPath;  // the player's script; empty for none
};

// The options, or the exit status when the run ends here: 0 after --help, ExitUsage after a usage
// error (its message written to `err`).
std::variant<GameCommandLine, int> ParseGameCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                        std::ostream& err);

}  // namespace Game::Session
