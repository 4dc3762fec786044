#pragma once
// The named sorting layers of the game, drawn back to front in the order defined. Like a project
// setting: one list for the process, defined by the game at start-up. "Default" always exists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayers {
public:
    // Replaces the list (back to front); "Default" goes first when the list lacks it.
    static void Define(std::vector<std::string> backToFront);
    static const std::vector<std::string>& Names();
    // The drawing rank of the layer; an unknown name ranks as "Default", with one warning per name.
    static int Rank(std::string_view name);
    // Changes with every Define, so that ranks can be kept until then; never 0.
    static uint64_t Generation();
};

}  // namespace Engine
