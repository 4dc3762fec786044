#pragma once
// What one run of a level plays on: a fresh Lua environment with the five host globals (the stage,
// a timeline factory, the camera, the stage view container and an asset loader over the
// catalogue) and the stage director over it. The gameplay scene hosts its levels on it, and the
// authoring tools read its bindings; going away, it ends the level's tasks and timers and releases
// its templates before the stage and its view go, and then hands back whatever else the run spawned.
#include "framework/services/ServiceLocator.h"
#include "runtime/lua/LuaAdapters.h"

#include <memory>

namespace Engine {
class AssetCatalog;
}

namespace Quill::Actors {
class Stage;
}

namespace Quill::Lua::Stages {
class StageAssetLoader;
class StageDirector;
class StageViewContainer;
}  // namespace Quill::Lua::Stages

namespace Game {

class LevelRuntime {
public:
    explicit LevelRuntime(Engine::AssetCatalog& catalog);
    ~LevelRuntime();
    LevelRuntime(const LevelRuntime&) = delete;
    LevelRuntime& operator=(const LevelRuntime&) = delete;

    Quill::Lua::Stages::StageDirector& Director() const { return *_stageDirector; }
    Quill::Actors::Stage& Stage() const { return *_stage; }
    Quill::Lua::Stages::StageViewContainer& StageView() const { return *_stageView; }
    // What the level's script runs in; the authoring tools read its bindings.
    Quill::Lua::LuaEnvAdapter& LuaEnv() { return _luaEnv; }

private:
    Kestra::Services::ServiceRegistration _runPool;  // goes last: the stage hands its actors back through it
    Quill::Lua::LuaResourceLoader _modules;  // outlives the environment that asks it
    Quill::Lua::LuaEnvAdapter _luaEnv;
    std::shared_ptr<Quill::Actors::Stage> _stage;
    std::shared_ptr<Quill::Lua::Stages::StageViewContainer> _stageView;
    std::shared_ptr<Quill::Lua::Stages::StageAssetLoader> _assetLoader;
    std::unique_ptr<Quill::Lua::Stages::StageDirector> _stageDirector;
};

}  // namespace Game
