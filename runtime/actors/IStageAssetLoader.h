#pragma once
// The templates a level spawns: its script requests them by catalogue address while it loads, the
// director waits for them, and the spawning actions take them by id.
#include "engine/tasks/Task.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Quill::Lua::Stages {

class IStageAssetLoader {
public:
    virtual ~IStageAssetLoader() = default;
    virtual void RequestTemplate(const std::string& id) = 0;
    virtual Engine::Task<> ProcessRequests() = 0;
    // Throws std::out_of_range for an id whose template was not loaded.
    virtual const Engine::GameObject& GetTemplate(const std::string& id) const = 0;
    // The ids of the loaded templates.
    virtual std::vector<std::string> TemplateIds() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quill::Lua::Stages
