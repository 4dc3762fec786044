#pragma once
// An engine scene load seen as a loading bar: its progress is shifted by a tenth so that a load
// held at 0.9 reads as full.
#include "engine/scenes/SceneLoadOperation.h"

#include <memory>
#include <utility>

namespace Kestra::SceneManagement {

class LoadingSceneOperation {
public:
    explicit LoadingSceneOperation(std::shared_ptr<Engine::AsyncOperation> operation)
        : _operation(std::move(operation)) {}

    // Wraps an operation that never progresses.
    static LoadingSceneOperation NullOperation() {
        return LoadingSceneOperation(std::make_shared<Engine::AsyncOperation>());
    }

    float Progress() const { return _operation->Progress() + 0.1f; }
    bool IsDone() const { return _operation->IsDone(); }

private:
    std::shared_ptr<Engine::AsyncOperation> _operation;
};

}  // namespace Kestra::SceneManagement
