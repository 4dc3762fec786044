#include "runtime/lua/StageDirectorBindings.h"

#include "engine/core/GameObject.h"
#include "engine/lua/Class.h"
#include "runtime/lua/StageAssetLoader.h"

namespace Quill::Lua {

void RegisterStageDirectorBindings(Engine::Lua::Environment& env) {
    using Engine::GameObject;
    using Stages::StageAssetLoader;
    Engine::Lua::Class<GameObject>(env, "GameObject")
        .Property("name", [](const GameObject& object) { return object.Name(); })
        .Property("activeSelf", &GameObject::ActiveSelf);
    Engine::Lua::Class<StageAssetLoader>(env, "StageAssetLoader")
        .Base<Stages::IStageAssetLoader>()
        // A script cannot wait for a task: the processing runs on, and an error reaches the log.
        .Method("ProcessRequests", [](StageAssetLoader& loader) { loader.ProcessRequests().Forget(); })
        .Method("GetTemplate", [](const StageAssetLoader& loader, const std::string& id) {
            return const_cast<GameObject*>(&loader.GetTemplate(id));
        });
}

}  // namespace Quill::Lua
