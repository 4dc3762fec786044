#pragma once
// The small Lua abstraction the stage director runs on: an environment, its tables, and the
// loaders that `require` asks for module text.
#include "engine/lua/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quill::Lua {

// The chunk a level script runs as; the places of what it builds name its lines, even when a module
// it requires made the call.
inline constexpr const char* kLevelChunk = "Stage";

class ILuaTable {
public:
    virtual ~ILuaTable() = default;

    // The value under `key`, nil when absent.
    virtual Engine::Lua::Value GetValue(const Engine::Lua::Value& key) const = 0;
    virtual void SetValue(const Engine::Lua::Value& key, const Engine::Lua::Value& value) = 0;
    virtual void Dispose() = 0;

    // False (and `value` untouched) when the key is absent; a value of another type is an error.
    template <class TKey, class TValue>
    bool Get(const TKey& key, TValue& value) const {
        Engine::Lua::Value found = GetValue(Engine::Lua::Value(key));
        if (found.IsNil()) return false;
        value = found.As<TValue>();
        return true;
    }
    template <class TKey, class TValue>
    void Set(const TKey& key, const TValue& value) {
        SetValue(Engine::Lua::Value(key), Engine::Lua::Value(value));
    }
    template <class TValue>
    TValue Get(std::string_view key) const {
        return GetValue(Engine::Lua::Value(key)).As<TValue>();
    }
};

class ILuaEnv {
public:
    virtual ~ILuaEnv() = default;
    virtual ILuaTable& Global() = 0;
    // Runs `chunk` as `chunkName`; with `env`, the chunk sees that table as its globals.
    virtual std::vector<Engine::Lua::Value> DoString(std::string_view chunk, std::string_view chunkName,
                                                     const ILuaTable* env = nullptr) = 0;
    virtual void Dispose() = 0;
};

class IModuleLoader {
public:
    virtual ~IModuleLoader() = default;
    // The module's source text, or none. The loader may rewrite `filepath`.
    virtual std::optional<std::string> Load(std::string& filepath) = 0;
};

}  // namespace Quill::Lua
