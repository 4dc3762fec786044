#pragma once
// What the actions look up by the names a script gives them: templates, actors, stage points, map
// objects, animations and skins. A name that is not there keeps its old consequence for the caller (a null
// actor, the point (0, 0), nothing toggled) and is reported as a content problem at `place`.
#include "engine/core/Math.h"
#include "engine/lua/ScriptPlace.h"

#include <string>

namespace Quill::Actors {
class IActor;
class IStage;
class IStageView;
}  // namespace Quill::Actors

namespace Engine {
class GameObject;
}
namespace Quill::Lua::Stages {
class IStageAssetLoader;
}

namespace Quill::Timeline {

// A template the script did not request is reported and fails with std::out_of_range.
const Engine::GameObject& RequireTemplate(const Quill::Lua::Stages::IStageAssetLoader& loader, const std::string& id,
                                          const Engine::Lua::ScriptPlace& place);

Quill::Actors::IActor* FindActor(Quill::Actors::IStage& stage, const std::string& id,
                                 const Engine::Lua::ScriptPlace& place);
Engine::Vec2 PointPosition(const Quill::Actors::IStageView& view, const std::string& name,
                           const Engine::Lua::ScriptPlace& place);
void CheckMapObject(const Quill::Actors::IStageView& view, const std::string& name,
                    const Engine::Lua::ScriptPlace& place);
// Actors whose graphic or animator names nothing (null objects) are not checked.
void CheckAnimation(const Quill::Actors::IActor& actor, const std::string& name, const Engine::Lua::ScriptPlace& place);
void CheckSkin(const Quill::Actors::IActor& actor, const std::string& name, const Engine::Lua::ScriptPlace& place);

}  // namespace Quill::Timeline
