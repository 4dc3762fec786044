#pragma once
// Finding a level's script and the content's texts: by file, or by address in the catalogue.
#include "engine/assets/CatalogEntry.h"
#include "engine/assets/ContentPath.h"

#include <string>

namespace Game::Player {

const Engine::CatalogEntry* FindEntry(const std::string& address, const Engine::CatalogFile& catalog);

Engine::ReadResult<std::string> ReadCatalogText(const Engine::CatalogEntry& entry);

// A level names a file when one is there, a catalogue entry otherwise.
Engine::ReadResult<std::string> ReadLevel(const std::string& level, const Engine::CatalogFile& catalog);

}  // namespace Game::Player
