#pragma once
// One played path through a level, read back from its trace.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game::Authoring {

enum class PathOutcome { Completed, Failed, ScriptError, TimeOut, NoOutcome };

const char* OutcomeName(PathOutcome outcome);

struct OfferedChoice {
    std::string choice;
    std::vector<std::string> options;
    std::string picked;
};

struct PathRecord {
    int32_t checkpoint = 1;  // where play started
    std::vector<OfferedChoice> choices;  // in the order offered, each with its answer
    PathOutcome outcome = PathOutcome::ScriptError;
    std::string reason;  // the player's one line on how the run ended
    std::vector<std::string> errors;
    double seconds = 0;  // game time
    std::vector<int32_t> checkpointsReached;  // in order, without repeats
    std::vector<std::string> dialogs;  // localization ids, in the order shown
    int64_t layoutProblems = 0;
    std::map<std::string, int64_t> layoutProblemKinds;  // the same by kind ("clipped", ...)
    std::vector<std::string> trace;  // the run's trace lines

    // The 1-based positions picked, one per choice.
    std::vector<int> AnswerIndices() const;
    std::vector<std::string> AnswerNames() const;
};

// Reads a trace of the level player (lines of JSON); unknown events are skipped.
PathRecord ReadPathRecord(std::vector<std::string> trace);

}  // namespace Game::Authoring
