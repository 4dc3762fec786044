/*
 * Turns a level's name, or a catalogue entry, into text. ReadLevel takes the name as a file path
 * first and only then goes through FindEntry and ReadCatalogText, so a file on disk hides a
 * catalogue address spelled the same way. A failure comes back as a ReadResult with a message.
 */
#include "game/player/LevelSource.h"

#include "engine/assets/Asset.h"

#include <algorithm>
#include <filesystem>

namespace Game::Player {

const Engine::CatalogEntry* FindEntry(const std::string& address, const Engine::CatalogFile& catalog) {
    auto entry = std::find_if(catalog.entries.begin(), catalog.entries.end(),
                              [&](const Engine::CatalogEntry& e) { return e.address == address; });
    // Points into the caller's catalogue, so it must not outlive it.
    return entry == catalog.entries.end() ? nullptr : &*entry;
}

Engine::ReadResult<std::string> ReadCatalogText(const Engine::CatalogEntry& entry) {
    auto asset = Engine::ReadAsset(entry);
    if (!asset.Ok()) return Engine::ReadResult<std::string>::Failure(asset.error);
    auto* text = dynamic_cast<const Engine::TextAsset*>(asset.value.get());
    if (!text) return Engine::ReadResult<std::string>::Failure(entry.address + " is not a text asset");
    return Engine::ReadResult<std::string>::Success(text->Text());
}

Engine::ReadResult<std::string> ReadLevel(const std::string& level, const Engine::CatalogFile& catalog) {
    std::error_code error;
    // With the error code, a path that cannot be queried counts as no file instead of throwing.
    if (std::filesystem::is_regular_file(level, error)) return Engine::ReadTextFile(level);
    if (const Engine::CatalogEntry* entry = FindEntry(level, catalog)) return ReadCatalogText(*entry);
    return Engine::ReadResult<std::string>::Failure("no level file or catalogue address \"" + level + "\"");
}

}  // namespace Game::Player
