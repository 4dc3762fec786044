#pragma once
// Cancellation for scripts, over Engine::CancellationSource and CancellationToken:
//
//   local source = CancellationSource.New()
//   timeline:Execute(source.Token)      -- or CancellationToken.None(), or nil where optional
//   source:Cancel()
//
// A bound parameter of type std::optional<CancellationToken> takes nil (or nothing) as none.
namespace Engine::Lua {

class Environment;

// Registers both classes and sets the globals "CancellationSource" and "CancellationToken".
void RegisterCancellation(Environment& env);

}  // namespace Engine::Lua
