#pragma once
// Text assets read at once from the running catalogue's file, for set-up steps that cannot wait
// for an asynchronous load (the localization sheet before the first scene is entered).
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

const Engine::CatalogEntry* FindCatalogEntry(const std::string& address, const Engine::CatalogFile& catalog);
Engine::ReadResult<std::string> ReadCatalogText(const Engine::CatalogEntry& entry);

// The localization service over the sheet at `address`, in `language` (empty: English). Null, with
// a logged line, when the sheet is missing or broken; an unknown language is logged and ignored.
std::unique_ptr<Kestra::Localization::LocalizationService> LoadLocalization(const Engine::CatalogFile& catalog,
                                                                            const std::string& address,
                                                                            const std::string& language);

// Every sound group of the catalogue into the kit; broken files are logged.
void RegisterSoundGroups(Engine::AudioKit& audio, const Engine::CatalogFile& catalog);

}  // namespace Game
