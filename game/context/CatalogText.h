#pragma once
// Set-up read at once from the catalogue's file, for steps that cannot wait for an asynchronous
// load: the localization sheet before the first scene is entered, and the sound groups.
#include "engine/assets/CatalogEntry.h"

#include <memory>
#include <string>

namespace Engine {
class AudioKit;
}

namespace Kestra::Localization {
class LocalizationService;
}

namespace Game {

// The localization service over the sheet at `address`, in `language` (empty: English). Null, with
// a logged line, when the sheet is missing or broken; an unknown language is logged and ignored.
std::unique_ptr<Kestra::Localization::LocalizationService> LoadLocalization(const Engine::CatalogFile& catalog,
                                                                            const std::string& address,
                                                                            const std::string& language);

// Every sound group of the catalogue into the kit; broken files are logged.
void RegisterSoundGroups(Engine::AudioKit& audio, const Engine::CatalogFile& catalog);

}  // namespace Game
