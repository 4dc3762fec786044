#pragma once
// A development check of the level sheet: when it starts it lists the sheet's rows as text in the
// log ("Id,Name 1,A 2,B"), parses the listing back and keeps the rows ordered by id. Nothing reads
// the result; a broken sheet shows up as a failed task in the log.
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "game/context/PlayerData.h"

#include <memory>
#include <string>
#include <vector>

namespace Kestra::Sheet {
class RSDAsset;
}

namespace Game {

class LevelManager final : public Engine::ComponentOf<LevelManager> {
public:
    static void Register();

    LevelManager() = default;
    // A copy keeps the authored fields, not the running listing.
    LevelManager(const LevelManager& other)
        : ComponentOf(other),
          rsdAsset(other.rsdAsset),
          lineSeperater(other.lineSeperater),
          fieldSeperator(other.fieldSeperator) {}

    // Orders rows by the integer value of their ids (a row without one is a fault).
    class LevelComparer {
    public:
        int Compare(const SheetLevelData& x, const SheetLevelData& y) const;
    };

    std::shared_ptr<Kestra::Sheet::RSDAsset> rsdAsset;  // the level sheet; assigned by whoever owns it
    std::vector<SheetLevelData> Levels;
    char16_t lineSeperater = u' ';
    char16_t fieldSeperator = u',';

    Engine::Task<> Init();
    std::string GetDevLevelFromSheet(const std::vector<SheetLevelData>& rows) const;
    std::vector<SheetLevelData> GetDataCSV(const std::string& text) const;

protected:
    void Start() override;

private:
    Engine::Task<> _init;
};

}  // namespace Game
