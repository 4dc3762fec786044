#pragma once
// The game's content folder as the game reads it: the catalogue over content/, its entries, and
// loads stepped on the virtual clock until they end.
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/CatalogEntry.h"
#include "engine/assets/ContentPath.h"
#include "game/GameTypes.h"
#include "tests/common/EngineFixture.h"

#include <string>
#include <vector>

namespace Testing {

class ContentFixture : public EngineFixture {
protected:
    ContentFixture() { Game::RegisterGameTypes(); }

    Engine::AssetCatalog catalog;
    Engine::CatalogFile file = Engine::ReadCatalogFile("content", "catalog.json");

    // Catalogue order.
    std::vector<const Engine::CatalogEntry*> Entries(Engine::AssetKind kind) const {
        std::vector<const Engine::CatalogEntry*> found;
        for (const Engine::CatalogEntry& entry : file.entries)
            if (entry.kind == kind) found.push_back(&entry);
        return found;
    }

    // The handle holds the asset; a load that never ends fails the test's expectations on it.
    template <class T>
    Engine::AssetHandle<T> Load(const std::string& address) {
        Engine::AssetHandle<T> handle = catalog.LoadAsync<T>(address);
        host.StepUntil([&] { return handle.IsDone(); }, 600);
        return handle;
    }

    // The errors logged so far, one a line: a test expects none.
    std::string Errors() const {
        std::string errors;
        for (const Engine::LogEntry& entry : log.Entries())
            if (entry.level == Engine::LogLevel::Error) errors += entry.text + "\n";
        return errors;
    }

    // A file as it is on disk, for templates that cannot load before their component types exist.
    std::string FileText(const std::string& address) const {
        for (const Engine::CatalogEntry& entry : file.entries)
            if (entry.address == address) return Engine::ReadTextFile(entry.file).value;
        ADD_FAILURE() << "no catalogue entry " << address;
        return {};
    }

    std::string Text(const std::string& address) {
        Engine::AssetHandle<Engine::TextAsset> handle = Load<Engine::TextAsset>(address);
        return handle.Result() ? handle.Result()->Text() : std::string();
    }
};

}  // namespace Testing
