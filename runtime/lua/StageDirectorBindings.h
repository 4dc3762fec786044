#pragma once
// What a level script reaches of the stage asset loader beyond requesting templates: processing
// the requests and reading a loaded template. Register after the timeline bindings.
namespace Engine::Lua {
class Environment;
}

namespace Quill::Lua {

void RegisterStageDirectorBindings(Engine::Lua::Environment& env);

}  // namespace Quill::Lua
