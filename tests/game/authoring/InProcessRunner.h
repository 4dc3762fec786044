/*
 * Turns a PathJob into LevelPlayer settings, plays it to the end and hands back the trace as
 * lines, either directly or behind the PathRunner interface the explorer calls.
 */
#pragma once
// Plays explorer jobs one after the other in this process, over the demo content.
#include "game/authoring/Explorer.h"
#include "game/authoring/Transcript.h"
#include "game/player/LevelPlayer.h"

#include <sstream>

namespace Testing {

inline std::vector<std::string> PlayJob(const Game::Authoring::PathJob& job, double maxSeconds = 3) {
    std::ostringstream trace, errors;
    Game::Player::LevelPlayerSettings settings;
    settings.level = job.level;
    settings.checkpoint = job.checkpoint;
    settings.chooseIndices = job.answers;
    settings.maxSeconds = maxSeconds;
    // The settings keep pointers to both streams, so the streams must outlive Play.
    settings.trace = &trace;
    settings.errors = &errors;
    Game::Player::LevelPlayer(std::move(settings)).Play();
    std::istringstream in(trace.str());
    return Game::Authoring::ReadTraceLines(in);
}

// Traces come back in job order, one per job. The limit is captured by value because the runner
// outlives this call.
inline Game::Authoring::PathRunner InProcessRunner(double maxSeconds = 3) {
    return [maxSeconds](const std::vector<Game::Authoring::PathJob>& jobs) {
        std::vector<std::vector<std::string>> traces;
        for (const auto& job : jobs) traces.push_back(PlayJob(job, maxSeconds));
        return traces;
    };
}

}  // namespace Testing
