#pragma once
// Runs commands as child processes, at most `workers` at a time, and collects what each writes
// to its standard output. A command's first word is looked up on the PATH.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Game::Authoring {

struct WorkerResult {
    std::string output;
    int exitStatus = -1;  // -1 when the command could not start or died by a signal
};

// `onDone` is called with the number of commands finished so far.
std::vector<WorkerResult> RunCommands(const std::vector<std::vector<std::string>>& commands, size_t workers,
                                      const std::function<void(size_t)>& onDone);

}  // namespace Game::Authoring
