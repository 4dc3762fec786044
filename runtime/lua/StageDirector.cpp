#include "runtime/lua/StageDirector.h"

#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

namespace Quill::Lua::Stages {

StageDirector::StageDirector(ILuaEnv& luaEnv, IStageAssetLoader& assetLoader)
    : _luaEnv(&luaEnv), _assetLoader(&assetLoader), _globalTable(&luaEnv.Global()) {
    // In a level's globals "load" names the script's own template requests. Lua's built-in load
    // would otherwise stand in for a script that defines none, and be called without a chunk.
    _globalTable->SetValue(Engine::Lua::Value("load"), Engine::Lua::Value());
}

void StageDirector::Play(const std::string& lua) { Start(lua, Entry::Play, 0); }

void StageDirector::PlayById(const std::string& lua, int32_t id) { Start(lua, Entry::PlayById, id); }

void StageDirector::Start(std::string lua, Entry entry, int32_t id) {
    if (!_luaEnv) {
        Engine::Log::Error("The stage director has been disposed; the level does not start");
        return;
    }
    Engine::TaskScope::Enter in(_levelTasks);
    // Unobserved: an error of the run reaches the log as an unhandled task error.
    Run(std::move(lua), entry, id).Forget();
}

std::optional<Engine::Lua::Function> StageDirector::ReadFunction(const char* name) {
    Engine::Lua::Value value = _globalTable->GetValue(Engine::Lua::Value(name));
    if (value.IsNil()) return std::nullopt;
    // The script set it, but where is not known: the message names the chunk.
    if (value.GetKind() != Engine::Lua::Value::Kind::Function)
        throw Engine::Lua::Error(
            fmt::format("{0}: '{1}' is a {2} value, not a function", Quill::Lua::kLevelChunk, name, value.TypeName()));
    return value.AsFunction();
}

Engine::Task<> StageDirector::Run(std::string lua, Entry entry, int32_t id) {
    _luaEnv->DoString(lua, Quill::Lua::kLevelChunk);
    load = ReadFunction("load");
    std::optional<Engine::Lua::Function> entryPoint;
    if (entry == Entry::Play)
        entryPoint = play = ReadFunction("play");
    else
        entryPoint = ReadFunction("PlayById");
    if (load) load->Call();
    co_await _assetLoader->ProcessRequests();
    std::vector<std::function<void()>> subscribers = OnLoadAssetCompleted;
    for (auto& callback : subscribers) callback();
    if (!entryPoint) co_return;
    if (entry == Entry::Play)
        entryPoint->Call();
    else
        entryPoint->Call(id);
}

void StageDirector::Dispose() {
    _levelTasks.Cancel();
    // A timer the level started (a bubble's hiding, a map object's toggle back) must not fire in
    // the next run.
    if (Engine::Host::Exists()) Engine::Tweens::KillStartedIn(_levelTasks);
    load.reset();
    play.reset();
    if (_assetLoader) std::exchange(_assetLoader, nullptr)->Dispose();
    if (_globalTable) std::exchange(_globalTable, nullptr)->Dispose();
    _luaEnv = nullptr;
}

}  // namespace Quill::Lua::Stages
