/*
 * Keeps the one list of layer names, in which a layer's index is its rank. Define replaces the
 * list and raises the generation, which tells a Renderer that its kept rank is out of date.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace Engine {
namespace {

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}

std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}

// Starts at 1 because Renderer uses 0 for having no rank yet.
uint64_t generation = 1;

}  // namespace

void SortingLayers::Define(std::vector<std::string> backToFront) {
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    Layers() = std::move(backToFront);
    // An unknown name is reported once more against the new list.
    Warned().clear();
    ++generation;
}

uint64_t SortingLayers::Generation() { return generation; }

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

int SortingLayers::Rank(std::string_view name) {
    const auto& layers = Layers();
    auto found = std::find(layers.begin(), layers.end(), name);
    if (found != layers.end()) return static_cast<int>(found - layers.begin());
    if (Warned().emplace(name).second) Log::Warning("Unknown sorting layer: {0}; drawn as Default", name);
    // "Default" need not be first: with Back, Default, Front an unknown name ranks 1.
    return static_cast<int>(std::find(layers.begin(), layers.end(), "Default") - layers.begin());
}

}  // namespace Engine
