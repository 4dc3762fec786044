/*
 * Gives the version-0 saver and loader their one player step each as they are constructed. Both
 * take their store settings from SaveSettingsVer0, so what the saver encrypts the loader can open
 * with the same pass phrase.
 */
#include "data/saving/GameSaveLoadVer0.h"

#include "data/saving/PlayerStepsVer0.h"
#include "data/saving/SaveSettingsVer0.h"

namespace SaveLoad {

GameSaverVer0::GameSaverVer0(ISaveContextVer0& context, Engine::SaveFileStore& store) : BaseGameSaver(context, store) {
    AddSaveStrategy(std::make_shared<PlayerSaverVer0>());
}

Engine::SaveSettings GameSaverVer0::SaveGameSettings() const { return SaveSettingsVer0::SaveGameSettings(); }

GameLoaderVer0::GameLoaderVer0(ISaveContextVer0& context, Engine::SaveFileStore& store)
    : BaseGameLoader(context, store) {
    AddLoadStrategy(std::make_shared<PlayerLoaderVer0>());
}

Engine::SaveSettings GameLoaderVer0::SaveGameSettings() const { return SaveSettingsVer0::SaveGameSettings(); }

}  // namespace SaveLoad
