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
//
// Save writes before it returns. SaveAsync and SaveInBackground build the save root at once and
// leave the file work to a writer thread (see SaveWriter.h); everything else that reads or
// writes the files first waits for the saves in the background.
#include "data/saving/ISaveManager.h"
#include "data/saving/SaveWriter.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tasks/Routine.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestra::SaveLoad {

class ConvertibleSaveManager : public ISaveManager, public Engine::Trackable {
public:
    static constexpr std::string_view SavePrefix = "Save";
    // Frames from a background save to its outcome: a fixed count, so that a run's trace is the
    // same on every machine and disk.
    static constexpr int DeliveryFrames = 30;

    // `routineHolder`: the owning component (the game context); kept, not used (background saves
    // count their frames on the manager itself, which may go first).
    ConvertibleSaveManager(Engine::Weak<Engine::Component> routineHolder, Engine::SaveFileStore& store);

    bool DisableAsync() const override { return _disableAsync; }
    void SetDisableAsync(bool disable) override { _disableAsync = disable; }
    bool NeedRecoverFromCorruptedSave() override;
    // Keeps both lists sorted by version; one pair per version, versions 0, 1, 2, ... without gaps.
    void AddSaveLoadStrategy(std::unique_ptr<IGameSaver> gameSaver, std::unique_ptr<IGameLoader> gameLoader) override;
    // Delivers the saves in the background first, so their outcomes come before this one's.
    void Save() override;
    // SaveInBackground, with `onComplete` (when given) for its outcome.
    void SaveAsync(std::function<void()> onComplete) override;
    // Saves as Save does, with the file work on the writer thread. `onDone` runs on the main
    // thread DeliveryFrames frames later, after the save's log lines, with whether the save was
    // written; a frame that comes before the files are durable waits for them. A failure other
    // than an input/output one is rethrown there instead. Without a host to count frames, the
    // outcome comes at once.
    void SaveInBackground(std::function<void(bool written)> onDone);
    // Waits for every save in the background and delivers their outcomes now, in order.
    void FinishBackgroundSaves();
    void Load() override;
    // Loads at once, then calls `onComplete` when given.
    void LoadAsync(std::function<void()> onComplete) override;
    IGameSaver* GetSaver(int version) const override;
    IGameLoader* GetLoader(int version) const override;
    std::string GetRawFileContent() override;
    void ParseRootToSaveFile(const ISaveRoot& saveRoot, int version) override;

    static std::string FileName(int version);

private:
    struct BackgroundSave {
        uint64_t id;
        std::shared_ptr<const SaveReceipt> receipt;
        std::function<void(bool written)> onDone;
    };

    // The newest saver; null after logging why the game cannot be saved.
    IGameSaver* SaverToUse();
    // The file work of a save: snapshot, write, and the outcome's log line. True when written.
    bool WriteSave(IGameSaver& saver, const ISaveRoot& root);
    Engine::Routine DeliverAfterFrames(uint64_t id);
    // Delivers the background saves up to `id`, oldest first.
    void DeliverUpTo(uint64_t id);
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
    std::deque<BackgroundSave> _background;  // not delivered yet, oldest first
    uint64_t _lastBackgroundId = 0;
    std::unique_ptr<SaveWriter> _writer;  // from the first background save; last, so it joins first
};

}  // namespace Kestra::SaveLoad
