#pragma once
// Suggestions for a mistyped name: the known name nearest to it by edit distance, when it is near
// enough to be a likely typo (fewer than a third of the name's length plus one edits).
//   NearestName("Pmi", std::vector<std::string>{"Pim", "Mira"}) == "Pim"
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Insertions, deletions, substitutions and swaps of neighbouring bytes that turn `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b);

// Empty when no known name is near enough. On a tie the first in `names` wins.
template <class Names>
std::string NearestName(std::string_view name, const Names& names) {
    std::string best;
    size_t bestDistance = name.size() / 3 + 1;
    for (const auto& candidate : names)
        if (const size_t distance = EditDistance(name, candidate); distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    return best;
}

}  // namespace Engine
