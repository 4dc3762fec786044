#pragma once
// The level's host types as level scripts see them: the timeline factory and every action it
// creates, the stage and its actors, the stage view container and the stage views, the cameraman,
// the stage asset loader's interface, 2D and 3D vectors, transforms (read-only) and cancellation.
namespace Engine::Lua {
class Environment;
}

namespace Quill::Lua {

// Once per environment, before the host objects are set as globals. Also sets the globals
// "Vector2", "Vector3" (each with New), "CancellationSource" and "CancellationToken".
void RegisterTimelineBindings(Engine::Lua::Environment& env);

}  // namespace Quill::Lua
