#pragma once
// The kinds of in-game money. The save records store them, so the type lives below the game.
#include <cstdint>

namespace Kestra::Currencies {

enum class CurrencyType : int32_t { Gold = 0, Gem = 1 };

}  // namespace Kestra::Currencies
