#pragma once
// Registers the scene classes that content files name (SceneData, the null loading screen, the fade
// and null transitions) with the engine's registries. Call once before content is read.

namespace Kestra::SceneManagement {

void RegisterSceneTypes();

}  // namespace Kestra::SceneManagement
