/*
 * Explores a level's choices breadth first. Each job is a list of answers to play; the runner
 * turns a batch of jobs into traces, in the same order, and each trace yields new jobs for options
 * not taken and checkpoints not yet started. The search ends when no jobs are left or a reason to
 * stop is recorded in the result.
 */
#include "game/authoring/Explorer.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>
#include <set>

namespace Game::Authoring {
namespace {

PathJob Job(const std::string& level, int32_t checkpoint, std::vector<int> prefix, const ExploreSettings& settings) {
    PathJob job{level, checkpoint, std::move(prefix), 0};
    job.fixed = job.answers.size();
    // After the prefix every answer is 1, the first option. With prefix {2} and maxChoices 10 the
    // list is 2 and then eleven 1s; the extra one covers the choice that goes over the limit, so
    // Add can notice it.
    job.answers.resize(job.fixed + settings.maxChoices + 1, 1);
    return job;
}

// The name of a choice offered twice along one path, if one is: the level loops there, and its
// paths have no end.
std::optional<std::string> RepeatedChoice(const PathRecord& path) {
    std::set<std::string> seen;
    for (const OfferedChoice& offer : path.choices)
        if (!seen.insert(offer.choice).second) return offer.choice;
    return std::nullopt;
}

class Search {
public:
    Search(const std::string& level, const ExploreSettings& settings) : _settings(settings) {
        _result.level = level;
        Start(1);
    }

    LevelExploration Run(const PathRunner& run) {
        while (!_frontier.empty() && _result.stopped.empty()) {
            std::vector<PathJob> batch = std::move(_frontier);
            // A moved-from vector has no promised contents, and Add pushes the next batch into
            // this one.
            _frontier.clear();
            // With maxPaths 100 and 95 paths recorded, a batch of 20 is cut to 5; those still run,
            // and the reason set here then ends the loop.
            if (_result.paths.size() + batch.size() > _settings.maxPaths) {
                batch.resize(_settings.maxPaths - _result.paths.size());
                _result.stopped = fmt::format("more than {} paths; the search stopped there (see --max-paths)",
                                              _settings.maxPaths);
            }
            std::vector<std::vector<std::string>> traces = run(batch);
            for (size_t i = 0; i < batch.size() && i < traces.size(); ++i) Add(batch[i], std::move(traces[i]));
        }
        // Moves the result out, so Run is for one use per object.
        return std::move(_result);
    }

private:
    void Start(int32_t checkpoint) {
        // Starting each checkpoint once keeps two that lead to each other from queueing jobs for
        // ever.
        if (std::find(_result.checkpoints.begin(), _result.checkpoints.end(), checkpoint) != _result.checkpoints.end())
            return;
        _result.checkpoints.push_back(checkpoint);
        _frontier.push_back(Job(_result.level, checkpoint, {}, _settings));
    }

    void Add(const PathJob& job, std::vector<std::string> trace) {
        PathRecord path = ReadPathRecord(std::move(trace));
        if (auto choice = RepeatedChoice(path); choice && _result.stopped.empty()) {
            _result.stopped = fmt::format("choice \"{}\" comes back along the path {}: the level loops, so its "
                                          "paths have no end",
                                          *choice, fmt::join(path.AnswerNames(), " > "));
        } else if (path.choices.size() > _settings.maxChoices && _result.stopped.empty()) {
            _result.stopped = fmt::format("a path offers more than {} choices", _settings.maxChoices);
        }
        // Once stopped, the paths left in the batch are recorded but open no new jobs.
        if (!_result.stopped.empty()) {
            _result.paths.push_back(std::move(path));
            return;
        }
        const std::vector<int> picked = path.AnswerIndices();
        // Choices before fixed are skipped because earlier jobs already queued their other
        // options. From an empty prefix, choices with 2 and 3 options queue {2}, {1,2} and {1,3}.
        for (size_t k = job.fixed; k < path.choices.size(); ++k)
            for (size_t option = 2; option <= path.choices[k].options.size(); ++option) {
                std::vector<int> prefix(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(k));
                prefix.push_back(static_cast<int>(option));
                _frontier.push_back(Job(_result.level, job.checkpoint, std::move(prefix), _settings));
            }
        for (int32_t point : path.checkpointsReached) Start(point);
        _result.paths.push_back(std::move(path));
    }

    const ExploreSettings& _settings;
    LevelExploration _result;
    std::vector<PathJob> _frontier;
};

}  // namespace

LevelExploration ExploreLevel(const std::string& level, const ExploreSettings& settings, const PathRunner& run) {
    return Search(level, settings).Run(run);
}

}  // namespace Game::Authoring
