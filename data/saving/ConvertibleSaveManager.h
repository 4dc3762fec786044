#pragma once
// Keeps the saved game as a few files in the save-file store: "Save<V>" per version V, its
// recovery snapshot "Save<V>-Recovery" during a save, the saver's "Save<V>-backup", and a save
// delivered as text, "Save0-new". Loading rolls back an unfinished save, applies a delivered
// save, and converts the oldest version file upward through the live game.
//
// No path through Save or Load deletes or overwrites the only copy of a player's progress: a
// file that does not decrypt or parse is replaced by a good copy when one exists, else kept aside
// as "<file>-corrupt"; and after a load that could not read an existing save, saving is refused
// for the rest of the run rather than writing a new player over it.
#include "data/saving/ISaveManager.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestra::SaveLoad {

class ConvertibleSaveManager : public ISaveManager {
public:
    static constexpr std::string_view SavePrefix = "Save";

    // `routineHolder`: the owning component (the game context); kept, not used.
    ConvertibleSaveManager(Engine::Weak<Engine::Component> routineHolder, Engine::SaveFileStore& store);

    bool DisableAsync() const override { return _disableAsync; }
    void SetDisableAsync(bool disable) override { _disableAsync = disable; }
    bool NeedRecoverFromCorruptedSave() override;
    // Keeps both lists sorted by version; one pair per version, versions 0, 1, 2, ... without gaps.
    void AddSaveLoadStrategy(std::unique_ptr<IGameSaver> gameSaver, std::unique_ptr<IGameLoader> gameLoader) override;
    void Save() override;
    // Saves (or loads) at once, then calls `onComplete` when given.
    void SaveAsync(std::function<void()> onComplete) override;
    void Load() override;
    void LoadAsync(std::function<void()> onComplete) override;
    IGameSaver* GetSaver(int version) const override;
    IGameLoader* GetLoader(int version) const override;
    std::string GetRawFileContent() override;
    void ParseRootToSaveFile(const ISaveRoot& saveRoot, int version) override;

    static std::string FileName(int version);

private:
    void TakeRecoverySnapshot(const std::string& live, const std::string& recovery);
    void RollBack(IGameLoader& loader, const std::string& live, const std::string& recovery);
    void ApplyDeliveredSave(const std::string& live, const std::string& backup);
    void LoadFiles(const std::string& backup, const std::string& recovery);
    void LoadNewPlayer(const std::string& live, const std::string& backup, const std::string& recovery);
    // Loads the file, falling back to the backup, then to a fresh game with the file kept aside,
    // when it is corrupt. False when the loader failed.
    bool LoadFile(IGameLoader& loader, const std::string& file, const std::string& backup);
    // Moves the file to the first free "<file>-corrupt", "<file>-corrupt-2", ...; its new name.
    std::string KeepAside(const std::string& file);
    void RestoreBackup(const std::string& live, const std::string& backup);
    // The load could not read a save that exists (or could not tell): saving would replace it.
    void MarkUnread();

    Engine::Weak<Engine::Component> _routineHolder;
    Engine::SaveFileStore& _store;
    std::vector<std::unique_ptr<IGameLoader>> _loaders;
    std::vector<std::unique_ptr<IGameSaver>> _savers;
    bool _disableAsync = false;
    bool _unreadSave = false;
};

}  // namespace Kestra::SaveLoad
