#pragma once
// A task that completes when every one of `tasks` has completed. It fails as soon as one of them
// fails (with that error), without waiting for the others; with a token it ends at once with
// TaskCanceledError when cancellation is requested, or was already. Tasks still running when it
// ends run on.
#include "engine/tasks/Task.h"

#include <vector>

namespace Engine {

Task<> WhenAll(std::vector<Task<>> tasks, CancellationToken token = {});

}  // namespace Engine
