#pragma once
// Registers every component class the game's content names (engine, framework, runtime and the
// game's own), once per process before its scenes load.

namespace Game {

void RegisterGameTypes();

}  // namespace Game
