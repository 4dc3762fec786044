/*
 * Exposes cancellation tokens and sources to scripts. Each class is registered first with its
 * members, then a global table of the same name gets the function through which scripts obtain an
 * object.
 */
#include "engine/lua/CancellationBinding.h"

#include "engine/lua/Class.h"
#include "engine/tasks/Cancellation.h"

namespace Engine::Lua {

void RegisterCancellation(Environment& env) {
    Class<CancellationToken>(env, "CancellationToken")
        .Property("IsCancellationRequested", &CancellationToken::IsCancellationRequested)
        .Property("CanBeCanceled", &CancellationToken::CanBeCanceled);
    Class<CancellationSource>(env, "CancellationSource")
        .Property("Token", &CancellationSource::Token)
        .Property("IsCancellationRequested", &CancellationSource::IsCancellationRequested)
        .Method("Cancel", &CancellationSource::Cancel);

    Table tokens = env.NewTable();
    // A plain function, called with a dot, so it takes no `self`.
    tokens.Set("None", MakeFunction(env, "None", [] { return CancellationToken::None(); }));
    env.SetGlobal("CancellationToken", tokens);
    Table sources = env.NewTable();
    // Returned as a shared_ptr, so Lua holds the source with shared ownership.
    sources.Set("New", MakeFunction(env, "New", [] { return std::make_shared<CancellationSource>(); }));
    env.SetGlobal("CancellationSource", sources);
}

}  // namespace Engine::Lua
