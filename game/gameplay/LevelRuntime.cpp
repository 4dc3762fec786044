/*
 * Builds and tears down what one run of a level needs. Construction registers a pool service for
 * the run, creates the stage, its view container and the asset loader, installs the bindings and
 * globals in the Lua environment, and puts the stage director over it last. Destruction drops the
 * director first, then disposes the view and the stage, while the environment and the pool
 * registration still exist because they are members.
 */
#include "game/gameplay/LevelRuntime.h"

#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetRequest.h"
#include "framework/services/RunPoolService.h"
#include "runtime/actors/Stage.h"
#include "runtime/actors/StageViewContainer.h"
#include "runtime/lua/StageAssetLoader.h"
#include "runtime/lua/StageDirector.h"
#include "runtime/lua/StageDirectorBindings.h"
#include "runtime/lua/TimelineBindings.h"

namespace Game {

namespace {

Kestra::Services::ServiceRegistration RegisterRunPool() {
    using Kestra::Pools::IPoolService;
    using Kestra::Services::ServiceLocator;
    // With no pool service registered, the run gets an empty registration and goes on without a
    // pool layer of its own.
    IPoolService* pools = ServiceLocator::GetService<IPoolService>();
    if (!pools) return {};
    return ServiceLocator::Scoped<IPoolService>(std::make_unique<Kestra::Pools::RunPoolService>(*pools));
}

}  // namespace

LevelRuntime::LevelRuntime(Engine::AssetCatalog& catalog)
    : _runPool(RegisterRunPool()),
      _stage(std::make_shared<Quill::Actors::Stage>()),
      _stageView(std::make_shared<Quill::Lua::Stages::StageViewContainer>()),
      _assetLoader(std::make_shared<Quill::Lua::Stages::StageAssetLoader>(
          std::make_unique<Quill::Games::AssetManagement::AssetLoader>(
              std::make_unique<Quill::Games::AssetManagement::CatalogRequestFactory>(catalog)))) {
    Engine::Lua::Environment& lua = _luaEnv.Environment();
    Quill::Lua::RegisterTimelineBindings(lua);
    Quill::Lua::RegisterStageDirectorBindings(lua);
    _luaEnv.AddLoader(_modules);
    Quill::Lua::SetLevelGlobals(lua, {_stage, _stageView, _assetLoader});
    _stageDirector = std::make_unique<Quill::Lua::Stages::StageDirector>(_luaEnv, *_assetLoader);
}

LevelRuntime::~LevelRuntime() {
    _stageDirector.reset();
    if (Quill::Actors::IStageView* view = _stageView->StageView.Get()) view->Dispose();
    _stage->Dispose();
}

}  // namespace Game
