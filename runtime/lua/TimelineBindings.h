#pragma once
// The level's host types as level scripts see them: the timeline factory and every action it
// creates, the stage and its actors, the stage view container and the stage views, the cameraman,
// the stage asset loader's interface, 2D and 3D vectors, transforms (read-only) and cancellation.
#include <memory>

namespace Engine::Lua {
class Environment;
}
namespace Quill::Actors {
class Stage;
}
namespace Quill::Lua::Stages {
class IStageAssetLoader;
class StageViewContainer;
}  // namespace Quill::Lua::Stages

namespace Quill::Lua {

// Once per environment, before the host objects are set as globals. Also sets the globals
// "Vector2", "Vector3" (each with New), "CancellationSource" and "CancellationToken".
void RegisterTimelineBindings(Engine::Lua::Environment& env);

// The level's objects that a script reaches through its globals.
struct LevelGlobals {
    std::shared_ptr<Actors::Stage> stage;                       // "stage"
    std::shared_ptr<Stages::StageViewContainer> view;           // "view"
    std::shared_ptr<Stages::IStageAssetLoader> assetLoader;     // "assetLoader"
};

// Sets the five globals of a level script: those three, a fresh "timelineFactory" and a fresh
// "camera" (a Cameraman2D). The bindings must be registered first.
void SetLevelGlobals(Engine::Lua::Environment& env, const LevelGlobals& globals);

}  // namespace Quill::Lua
