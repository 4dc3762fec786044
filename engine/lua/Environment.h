#pragma once
// One sandboxed Lua state. Scripts see the base, table, string, math, utf8 and coroutine
// libraries, load only text chunks, and `require` only modules the host's loaders resolve. A call
// from the host into Lua that runs past its time budget is stopped with an error, and the state
// cannot allocate past its memory limit.
#include "engine/lua/Value.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Lua {

struct EnvironmentSettings {
    // Wall time one call from the host into Lua may run; a call that overruns it is stopped at the
    // budget plus a few milliseconds. Zero means no limit.
    std::chrono::milliseconds callBudget{2000};
    // Bytes the state may hold; zero means no limit.
    size_t memoryLimit = size_t(64) << 20;
    // The chunk an author writes (a level): the place of a host call names the innermost line of
    // this chunk on the stack, so a call made through a required module is placed where the author
    // wrote it. Empty: the innermost Lua line.
    std::string authorChunk = {};
};

// Finds the source text of a module by the name `require` got (checked to stay inside the
// resource root). It may rewrite `path`, which then names the chunk. None: no such module.
using ModuleLoader = std::function<std::optional<std::string>(std::string& path)>;

class Environment {
public:
    explicit Environment(EnvironmentSettings settings = {});
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    Table Globals() const;
    Table NewTable();
    Value GetGlobal(std::string_view name) const { return Globals().Get(name); }
    void SetGlobal(std::string_view name, const Value& value) { Globals().Set(name, value); }

    // Runs `code` as the chunk `chunkName` (which error messages and tracebacks name) and returns
    // its results. With `env`, the chunk sees that table as its globals. Binary chunks are refused.
    std::vector<Value> Run(std::string_view code, std::string_view chunkName, const Table* env = nullptr);

    // Loaders are asked in the order they were added.
    void AddModuleLoader(ModuleLoader loader);

    // Bytes the state holds now.
    size_t MemoryUsed() const;

    detail::StateData& State() const { return *_state; }

private:
    std::unique_ptr<detail::StateData> _state;
};

}  // namespace Engine::Lua
