/*
 * Writes the trace of a finished run first and compares it second, so one run can do both. With no
 * transcript to compare, the player's own status passes through.
 */
#include "apps/quill-play/Transcripts.h"

#include "game/authoring/Transcript.h"
#include "game/player/LevelPlayer.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace QuillPlay {

int FinishTranscripts(const Game::Player::PlayerCommandLine& line, const std::string& trace, int status,
                      std::ostream& err) {
    if (!line.recordPath.empty()) {
        std::ofstream out(line.recordPath, std::ios::trunc);
        // The flush forces buffered text out, so a late write error shows here and not in the
        // destructor, which would swallow it.
        if (!(out << trace) || !out.flush()) {
            err << "quill-play: cannot write the transcript " << line.recordPath << "\n";
            return Game::Player::ExitUsage;
        }
    }
    if (line.expectPath.empty()) return status;
    std::ifstream in(line.expectPath);
    if (!in) {
        err << "quill-play: cannot read the transcript " << line.expectPath << "\n";
        return Game::Player::ExitUsage;
    }
    std::istringstream actual(trace);
    auto difference =
        Game::Authoring::CompareTranscripts(Game::Authoring::ReadTraceLines(in), Game::Authoring::ReadTraceLines(actual));
    // A match replaces the player's status, so a run that ended with another status also returns
    // ExitCompleted.
    if (!difference) return Game::Player::ExitCompleted;
    err << "quill-play: the trace differs from " << line.expectPath << " at " << difference->message << "\n";
    return Game::Player::ExitTranscriptDiffers;
}

}  // namespace QuillPlay
