/*
 * Puts the engine's Lua tables and environment behind the small interfaces the level code runs on.
 * Table operations go through Checked and environment operations through Environment, which throw
 * once the object is disposed. Tables that come in through the interface are first turned back
 * into this binding's adapter, since the engine needs its own table type.
 */
#include "runtime/lua/LuaAdapters.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "framework/services/TypeName.h"

#include <stdexcept>
#include <typeinfo>

namespace Quill::Lua {
namespace {

const LuaTableAdapter& Adapter(const ILuaTable& table) {
    if (const auto* adapter = dynamic_cast<const LuaTableAdapter*>(&table)) return *adapter;
    throw std::invalid_argument("The table must be a LuaTableAdapter of this Lua binding, not " +
                                Kestra::Util::TypeName(typeid(table)));
}

}  // namespace

const Engine::Lua::Table& LuaTableAdapter::Checked() const {
    if (!Table) throw std::logic_error("The Lua table has been disposed");
    return *Table;
}

Engine::Lua::Value LuaTableAdapter::GetValue(const Engine::Lua::Value& key) const { return Checked().Get(key); }

void LuaTableAdapter::SetValue(const Engine::Lua::Value& key, const Engine::Lua::Value& value) {
    // Checked gives a const reference, so the write goes through a copy of the handle; the copy
    // refers to the same Lua table.
    Engine::Lua::Table table = Checked();
    table.Set(key, value);
}

// Follows one step per pass: "level.points.start" looks up "level", then "points", then "start",
// whose missing dot empties the path and ends the loop. An empty path gives the table itself.
// Steps are string keys, so "list.1" asks for "1", not for the array element 1.
Engine::Lua::Value LuaTableAdapter::ValueInPath(std::string_view path) const {
    Engine::Lua::Value current(Checked());
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string_view step = path.substr(0, dot);
        current = current.AsTable().Get(Engine::Lua::Value(step));
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return current;
}

void LuaTableAdapter::SetIndexTable(const ILuaTable& table) {
    // Lua reads "__index" from a metatable, so this affects lookups only in tables that have this
    // one as their metatable.
    SetValue(Engine::Lua::Value("__index"), Engine::Lua::Value(Adapter(table).GetTable()));
}

void LuaTableAdapter::SetMetaTable(const ILuaTable& metaTable) {
    Engine::Lua::Table table = Checked();
    table.SetMetatable(Adapter(metaTable).GetTable());
}

namespace {
Engine::Lua::EnvironmentSettings ForLevels(Engine::Lua::EnvironmentSettings settings) {
    if (settings.authorChunk.empty()) settings.authorChunk = kLevelChunk;
    return settings;
}
}  // namespace

// The environment must exist before Globals is asked of it; this holds because luaEnv is declared
// before globalTable, and members are initialised in the order of declaration.
LuaEnvAdapter::LuaEnvAdapter(Engine::Lua::EnvironmentSettings settings)
    : luaEnv(std::make_unique<Engine::Lua::Environment>(ForLevels(std::move(settings)))), globalTable(luaEnv->Globals()) {}

Engine::Lua::Environment& LuaEnvAdapter::Environment() {
    if (!luaEnv) throw std::logic_error("The Lua environment has been disposed");
    return *luaEnv;
}

std::vector<Engine::Lua::Value> LuaEnvAdapter::DoString(std::string_view chunk, std::string_view chunkName,
                                                        const ILuaTable* env) {
    if (!env) return Environment().Run(chunk, chunkName);
    const Engine::Lua::Table& table = Adapter(*env).GetTable();
    return Environment().Run(chunk, chunkName, &table);
}

LuaTableAdapter LuaEnvAdapter::NewTable() { return LuaTableAdapter(Environment().NewTable()); }

void LuaEnvAdapter::AddLoader(IModuleLoader& loader) {
    // The path is passed on by reference, so a loader's rewrite of it reaches the environment.
    Environment().AddModuleLoader([&loader](std::string& path) { return loader.Load(path); });
}

void LuaEnvAdapter::Dispose() {
    // The global table's reference is released while its environment is still open.
    globalTable.Dispose();
    luaEnv.reset();
}

std::optional<std::string> LuaResourceLoader::Load(std::string& filepath) {
    if (!Engine::AssetCatalog::Exists()) {
        Engine::Log::Error("module '" + filepath + "': no asset catalogue to read modules from");
        return std::nullopt;
    }
    const Engine::PackagedResources& resources = Engine::AssetCatalog::Current().Resources();
    std::optional<std::string> text = resources.ReadText(filepath);
    if (!text)
        Engine::Log::Error("module '" + filepath + "' is not among the packaged resources: looked for " + filepath +
                           " with no extension, .lua, .txt and .json in " + resources.Folder().string());
    return text;
}

}  // namespace Quill::Lua
