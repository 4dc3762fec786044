#pragma once
// Registers the screen fitting and UI effect components with the component registry, so scenes
// and templates can be authored as JSON. Call once before such content is read.
namespace Game {

void RegisterFittingTypes();

}  // namespace Game
