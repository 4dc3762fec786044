#pragma once
// Plays every path through a level's choices: a tree search over answer prefixes. Each run
// answers the choices of its prefix and then the first option of every later choice, so one run
// reaches a leaf, and each later choice branches into its other options.
#include "game/authoring/PathRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Game::Authoring {

struct PathJob {
    std::string level;
    int32_t checkpoint = 1;
    std::vector<int> answers;  // 1-based positions, one per choice in the order offered
    size_t fixed = 0;          // how many leading answers are the prefix; the rest are first options
};

// Plays the jobs (in any order, in parallel if it likes) and gives back each one's trace lines,
// in the order of the jobs.
using PathRunner = std::function<std::vector<std::vector<std::string>>(const std::vector<PathJob>&)>;

struct ExploreSettings {
    size_t maxPaths = 10000;
    size_t maxChoices = 64;  // answers each run is given beyond its prefix
};

struct LevelExploration {
    std::string level;
    std::vector<PathRecord> paths;    // in the order found
    std::vector<int32_t> checkpoints;  // where the search started play, in order
    std::string stopped;  // why the search ended before every path was played; empty when it did not
};

LevelExploration ExploreLevel(const std::string& level, const ExploreSettings& settings, const PathRunner& run);

}  // namespace Game::Authoring
