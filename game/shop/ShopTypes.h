#pragma once
// Registers the shop's components and item data with the registries, so the shop view and its
// items can be authored as content. Call once before such content is read.
namespace Game {

void RegisterShopTypes();

}  // namespace Game
