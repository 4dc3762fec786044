#pragma once
// quill-play's --record and --expect: the run's trace kept as, or checked against, a golden
// transcript.
#include "game/player/PlayerCommandLine.h"

#include <iosfwd>
#include <string>

namespace QuillPlay {

inline bool WantsTranscript(const Game::Player::PlayerCommandLine& line) {
    return !line.recordPath.empty() || !line.expectPath.empty();
}

// Writes `trace` to --record's file and compares it with --expect's; the exit status of the run,
// given the player's own `status`.
int FinishTranscripts(const Game::Player::PlayerCommandLine& line, const std::string& trace, int status,
                      std::ostream& err);

}  // namespace QuillPlay
