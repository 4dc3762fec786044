#pragma once
// The Lua abstraction over the engine's binding, and the module loader that reads the game's
// packaged text resources.
#include "engine/lua/Environment.h"
#include "runtime/lua/LuaInterfaces.h"

#include <memory>

namespace Quill::Lua {

class LuaTableAdapter final : public ILuaTable {
public:
    explicit LuaTableAdapter(Engine::Lua::Table table) : Table(std::move(table)) {}

    const Engine::Lua::Table& GetTable() const { return *Table; }

    Engine::Lua::Value GetValue(const Engine::Lua::Value& key) const override;
    void SetValue(const Engine::Lua::Value& key, const Engine::Lua::Value& value) override;
    // Releases the reference to the table.
    void Dispose() override { Table.reset(); }

    template <class TKey>
    bool ContainsKey(const TKey& key) const {
        return !GetValue(Engine::Lua::Value(key)).IsNil();
    }
    using ILuaTable::Get;
    template <class TKey, class TValue>
    TValue Get(const TKey& key) const {
        return GetValue(Engine::Lua::Value(key)).template As<TValue>();
    }
    // The value at a dotted path ("level.points.start"); an error when a step is not a table.
    template <class T>
    T GetInPath(std::string_view path) const {
        return ValueInPath(path).As<T>();
    }
    // `table` becomes this table's "__index".
    void SetIndexTable(const ILuaTable& table);
    // `metaTable` becomes this table's metatable.
    void SetMetaTable(const ILuaTable& metaTable);

private:
    const Engine::Lua::Table& Checked() const;
    Engine::Lua::Value ValueInPath(std::string_view path) const;

    std::optional<Engine::Lua::Table> Table;
};

class LuaEnvAdapter final : public ILuaEnv {
public:
    explicit LuaEnvAdapter(Engine::Lua::EnvironmentSettings settings = {});

    ILuaTable& Global() override { return globalTable; }
    // A table that is not this binding's adapter is an argument error; the chunk does not run.
    std::vector<Engine::Lua::Value> DoString(std::string_view chunk, std::string_view chunkName,
                                             const ILuaTable* env = nullptr) override;
    LuaTableAdapter NewTable();
    // `require` asks the loader, after the loaders added before it. The loader must outlive the
    // environment.
    void AddLoader(IModuleLoader& loader);
    // Closes the environment; every table and function of it becomes unusable.
    void Dispose() override;

    Engine::Lua::Environment& Environment();

private:
    std::unique_ptr<Engine::Lua::Environment> luaEnv;
    LuaTableAdapter globalTable;
};

// Reads modules from the packaged text resources of the asset catalogue.
class LuaResourceLoader final : public IModuleLoader {
public:
    std::optional<std::string> Load(std::string& filepath) override;
};

}  // namespace Quill::Lua
