#pragma once
// The version-0 saver and loader of the game, each with its one player step. The game context
// registers them as the save manager's version-0 pair.
#include "data/saving/BaseGameLoader.h"
#include "data/saving/BaseGameSaver.h"
#include "data/saving/ISaveContextVer0.h"

namespace SaveLoad {

class GameSaverVer0 : public Kestra::SaveLoad::BaseGameSaver<SaveRootVer0, ISaveContextVer0> {
public:
    GameSaverVer0(ISaveContextVer0& context, Engine::SaveFileStore& store);
    int32_t SaveFileVersion() const override { return 0; }
    Engine::SaveSettings SaveGameSettings() const override;
};

class GameLoaderVer0 : public Kestra::SaveLoad::BaseGameLoader<SaveRootVer0, ISaveContextVer0> {
public:
    GameLoaderVer0(ISaveContextVer0& context, Engine::SaveFileStore& store);
    int32_t SaveFileVersion() const override { return 0; }
    Engine::SaveSettings SaveGameSettings() const override;
};

}  // namespace SaveLoad
