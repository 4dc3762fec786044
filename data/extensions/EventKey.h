/*
 * Gives each event text one shared constant, so code can name an event without repeating its
 * spelling. The text does not always follow the constant's name, so a search for one may miss the
 * other.
 */
#pragma once
// The event names of the game's messenger.
#include <string_view>

namespace Kestra::EventSystem::EventKey {

inline constexpr std::string_view ConsumeCurrency = "consucur";
inline constexpr std::string_view SourceCurrency = "sourcur";
inline constexpr std::string_view LevelComplete = "lvcom";
inline constexpr std::string_view StartPlaying = "stplaying";
inline constexpr std::string_view StopPlaying = "stopplaying";
inline constexpr std::string_view CleanupTask = "cltask";
inline constexpr std::string_view ShowHint = "shhint";
inline constexpr std::string_view NextLevel = "nextLevel";
// Distinct from LevelFail below: the texts "lvfail" and "levelfail" do not compare equal.
inline constexpr std::string_view Failed = "lvfail";
inline constexpr std::string_view Restart = "restart";
inline constexpr std::string_view NoAvailableHint = "noavhint";
inline constexpr std::string_view Rate = "rate";
inline constexpr std::string_view LevelFail = "levelfail";
inline constexpr std::string_view LevelStart = "LevelStart";
inline constexpr std::string_view LevelProgressChange = "LevelNextProgress";
inline constexpr std::string_view LevelCurrentPointChange = "LevelCurrentPointChange";

}  // namespace Kestra::EventSystem::EventKey
