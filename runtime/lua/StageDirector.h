#pragma once
// Runs a level script: the chunk "Stage" defines the script's globals, its `load` requests the
// templates the level spawns, and once they are loaded its entry point starts the timelines.
// Every task the script starts belongs to the director's task scope, so disposing the director
// ends them before the level's objects and its Lua environment go.
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScope.h"
#include "runtime/actors/IStageAssetLoader.h"
#include "runtime/lua/LuaInterfaces.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quill::Lua::Stages {

class StageDirector {
public:
    using PlayByIdDelegate = std::function<void(int32_t)>;

    StageDirector(ILuaEnv& luaEnv, IStageAssetLoader& assetLoader);
    ~StageDirector() { Dispose(); }
    StageDirector(const StageDirector&) = delete;
    StageDirector& operator=(const StageDirector&) = delete;

    // Fire and forget: control comes back at the first wait. An error in any step is logged (with
    // the chunk, line and traceback of a script error) and ends the run there.
    void Play(const std::string& lua);
    void PlayById(const std::string& lua, int32_t id);
    // Ends the level's tasks and the tweens they started, then disposes the asset loader and the global table. The Lua
    // environment stays open (its owner closes it).
    void Dispose();

    // Raised once per run, after the templates are loaded and before the entry point.
    void SubscribeLoadAssetCompleted(std::function<void()> callback) { OnLoadAssetCompleted.push_back(std::move(callback)); }

    Engine::TaskScope& Tasks() { return _levelTasks; }

private:
    enum class Entry { Play, PlayById };
    void Start(std::string lua, Entry entry, int32_t id);
    Engine::Task<> Run(std::string lua, Entry entry, int32_t id);
    std::optional<Engine::Lua::Function> ReadFunction(const char* name);

    std::optional<Engine::Lua::Function> load;
    std::optional<Engine::Lua::Function> play;
    ILuaEnv* _luaEnv;
    IStageAssetLoader* _assetLoader;
    ILuaTable* _globalTable;
    std::vector<std::function<void()>> OnLoadAssetCompleted;
    Engine::TaskScope _levelTasks;
};

}  // namespace Quill::Lua::Stages
