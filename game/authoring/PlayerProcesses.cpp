/*
 * Turns a batch of path jobs into player command lines, runs them through the worker pool and
 * splits each one's output into trace lines. Results come back in the order of the jobs whichever
 * process finishes first. Exit statuses are not looked at here, so a run that wrote nothing is
 * simply an empty trace.
 */
#include "game/authoring/PlayerProcesses.h"

#include "game/authoring/Transcript.h"
#include "game/authoring/WorkerPool.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <sstream>

namespace Game::Authoring {
namespace {

std::vector<std::string> Command(const PlayerProcessSettings& settings, const PathJob& job) {
    std::vector<std::string> command{settings.player.string(), job.level, settings.draw ? "--headless" : "--no-render",
                                     "--trace",           "-",
                                     "--checkpoint",      std::to_string(job.checkpoint),
                                     "--max-seconds",     fmt::format("{}", settings.maxSeconds),
                                     "--content",         settings.contentRoot.string()};
    // Answers 2 and 1 become "--choose-index 2,1"; with no answers the option is left out
    // altogether. The job's fixed count is not passed on.
    if (!job.answers.empty()) {
        command.push_back("--choose-index");
        command.push_back(fmt::format("{}", fmt::join(job.answers, ",")));
    }
    if (!settings.language.empty()) {
        command.push_back("--lang");
        command.push_back(settings.language);
    }
    return command;
}

}  // namespace

PathRunner PlayerProcessRunner(PlayerProcessSettings settings) {
    // The runner owns its settings, so it can outlive the caller's copy and be called for many
    // batches.
    return [settings = std::move(settings)](const std::vector<PathJob>& jobs) {
        std::vector<std::vector<std::string>> commands;
        for (const PathJob& job : jobs) commands.push_back(Command(settings, job));
        auto results = RunCommands(commands, settings.workers, [&](size_t done) {
            // Calling an empty std::function throws, so the callback is tested first.
            if (settings.onDone) settings.onDone(done);
        });
        std::vector<std::vector<std::string>> traces;
        for (const WorkerResult& result : results) {
            std::istringstream in(result.output);
            traces.push_back(ReadTraceLines(in));
        }
        return traces;
    };
}

}  // namespace Game::Authoring
