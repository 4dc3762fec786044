/*
 * Keeps one save file per format version, converts old ones step by step and guards writes with a
 * recovery snapshot. Savers and loaders sit in two lists sorted by version, whose last entries are
 * the current format. A save builds its root at once and writes it directly or through the
 * background writer, whose outcomes are queued and delivered in order. A load rolls back an
 * unfinished save, takes in a delivered file, then loads and converts from the oldest version
 * found. A load that fails sets _unreadSave, which blocks normal saves until a later load clears
 * it.
 */
#include "data/saving/ConvertibleSaveManager.h"

#include "data/saving/DiskUtil.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/tasks/RoutineScheduler.h"

#include <algorithm>

namespace Kestra::SaveLoad {

using Engine::IoError;
using Engine::Log;

namespace {

// ApplyDeliveredSave moves this file to "Save0" before the loaders look for their files.
constexpr const char* deliveredFile = "Save0-new";

template <class T>
void SortByVersion(std::vector<std::unique_ptr<T>>& list) {
    // Stable, so entries of equal version keep the order they were added in, and the backward
    // search in OfVersion finds the newest of them.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->SaveFileVersion() < b->SaveFileVersion(); });
}

// Looks up by position in the sorted list, not by the stored version. The two agree only while the
// versions run from 0 without gaps or duplicates. A position outside the list gives null.
template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, int version) {
    return version >= 0 && static_cast<size_t>(version) < list.size() ? list[static_cast<size_t>(version)].get()
                                                                      : nullptr;
}

// The last entry of that version, in list order.
template <class T>
T* OfVersion(const std::vector<std::unique_ptr<T>>& list, int version) {
    auto found = std::find_if(list.rbegin(), list.rend(), [&](const auto& e) { return e->SaveFileVersion() == version; });
    return found == list.rend() ? nullptr : found->get();
}

void LogLoadFailure(const IoError& e) {
    Log::Error(std::string(e.what()) + "    " + e.Call());
    DiskUtil::LogAdvice(e, "load data");
}

}  // namespace

ConvertibleSaveManager::ConvertibleSaveManager(Engine::Weak<Engine::Component> routineHolder,
                                               Engine::SaveFileStore& store)
    : _routineHolder(routineHolder), _store(store) {}

std::string ConvertibleSaveManager::FileName(int version) { return std::string(SavePrefix) + std::to_string(version); }

// Neither pointer may be null, since sorting reads the versions through them. Savers and loaders
// should be added as pairs of one version, because LoadFiles matches the two lists by position.
void ConvertibleSaveManager::AddSaveLoadStrategy(std::unique_ptr<IGameSaver> gameSaver,
                                                 std::unique_ptr<IGameLoader> gameLoader) {
    _savers.push_back(std::move(gameSaver));
    SortByVersion(_savers);
    _loaders.push_back(std::move(gameLoader));
    SortByVersion(_loaders);
}

IGameSaver* ConvertibleSaveManager::GetSaver(int version) const { return At(_savers, version); }
IGameLoader* ConvertibleSaveManager::GetLoader(int version) const { return At(_loaders, version); }

void ConvertibleSaveManager::Save() {
    // Queued writes must land first: they use the same files, and an older state would otherwise
    // overwrite this one.
    FinishBackgroundSaves();
    if (IGameSaver* saver = SaverToUse()) WriteSave(*saver, *saver->BuildSaveRoot());
}

IGameSaver* ConvertibleSaveManager::SaverToUse() {
    if (_savers.empty()) {
        Log::Error("Game cannot be saved. There is no game saver. Require at least one");
        return nullptr;
    }
    if (_unreadSave) {
        Log::Error("Game cannot be saved. The saved game could not be read at start-up, and saving would replace it");
        return nullptr;
    }
    // The list is sorted, so the last saver writes the newest format.
    return _savers.back().get();
}

// The snapshot exists on disk only around the write, so one found at the next load marks a save
// that did not finish. Save calls this directly, while SaveInBackground hands it to the writer.
bool ConvertibleSaveManager::WriteSave(IGameSaver& saver, const ISaveRoot& root) {
    const int version = saver.SaveFileVersion();
    const std::string live = FileName(version), recovery = live + "-Recovery";
    TakeRecoverySnapshot(live, recovery);
    if (!saver.Save(root, live)) {
        Log::Line("Failed to save game version {0}", version);  // the recovery file rolls it back at the next load
        return false;
    }
    try {
        _store.Delete(recovery);
    } catch (const IoError& e) {
        // The next load rolls back to the snapshot: the state before this save, whole.
        LogLoadFailure(e);
    }
    Log::Line("Succeed in saving game successfully version {0}", version);
    return true;
}

void ConvertibleSaveManager::SaveInBackground(std::function<void(bool written)> onDone) {
    IGameSaver* saver = SaverToUse();
    if (!saver) {
        if (onDone) onDone(false);
        return;
    }
    // The root is built before this call returns, so later changes in the game do not reach the
    // file. The job shares its ownership and keeps it alive. The raw saver pointer stays valid
    // when strategies are added, because sorting moves the owning pointers and not the savers.
    std::shared_ptr<const ISaveRoot> root = saver->BuildSaveRoot();
    if (!_writer) _writer = std::make_unique<SaveWriter>();
    // The writer alone touches the files until the outcome is delivered.
    auto receipt = _writer->Submit([this, saver, root] { return WriteSave(*saver, *root); });
    // Ids rise with each submission, which keeps the queue sorted by id, as DeliverUpTo expects.
    const uint64_t id = ++_lastBackgroundId;
    _background.push_back({id, std::move(receipt), std::move(onDone)});
    // The object scheduler: a scene change, which kills the scene's routines, must not lose it.
    if (Engine::Host::Exists())
        Engine::Host::Current().ObjectRoutines().Run(DeliverAfterFrames(id), this);
    else
        FinishBackgroundSaves();
}

// Delivery comes a fixed number of frames later, and DeliverUpTo waits if the write is still
// running. When a direct save or a load has delivered this id earlier, nothing is left to do here.
Engine::Routine ConvertibleSaveManager::DeliverAfterFrames(uint64_t id) {
    for (int frame = 0; frame < DeliveryFrames; ++frame) co_await Engine::WaitForNextFrame{};
    DeliverUpTo(id);
}

void ConvertibleSaveManager::FinishBackgroundSaves() { DeliverUpTo(_lastBackgroundId); }

// Delivers from the front, so callbacks run in the order of the saves. With 3, 4 and 5 queued,
// DeliverUpTo(4) delivers 3 and 4 and leaves 5.
void ConvertibleSaveManager::DeliverUpTo(uint64_t id) {
    while (!_background.empty() && _background.front().id <= id) {
        // The entry leaves the queue before its callback runs, so a callback that saves or loads
        // again does not meet it a second time.
        BackgroundSave save = std::move(_background.front());
        _background.pop_front();
        _writer->Wait(*save.receipt);
        Engine::HeldLog::Replay(save.receipt->Log());
        // The job's exception surfaces on the caller's side. This entry's onDone is then skipped,
        // and later entries stay queued for the next delivery.
        if (save.receipt->Failure()) std::rethrow_exception(save.receipt->Failure());
        if (save.onDone) save.onDone(save.receipt->Written());
    }
}

// A failure here is logged and the save goes on without a snapshot.
void ConvertibleSaveManager::TakeRecoverySnapshot(const std::string& live, const std::string& recovery) {
    try {
        // An old snapshot goes first, even when there is no live file to copy, so that it cannot
        // pass for the state before this save.
        _store.Delete(recovery);
        if (_store.Exists(live)) _store.Copy(live, recovery);
    } catch (const IoError& e) {
        Log::Error(std::string(e.what()) + "    " + e.Call());
        DiskUtil::LogAdvice(e, "create recovery data");
    }
}

// onComplete runs whether or not the save was written; SaveInBackground is the form that reports
// the outcome.
void ConvertibleSaveManager::SaveAsync(std::function<void()> onComplete) {
    SaveInBackground([onComplete = std::move(onComplete)](bool) {
        if (onComplete) onComplete();
    });
}

// The whole load runs before this returns, and onComplete follows even when Load only logged a
// failure.
void ConvertibleSaveManager::LoadAsync(std::function<void()> onComplete) {
    Load();
    if (onComplete) onComplete();
}

void ConvertibleSaveManager::Load() {
    FinishBackgroundSaves();
    if (_loaders.empty()) {
        Log::Error("Game cannot be loaded. There is no game loader. Require at least one");
        return;
    }
    // Each load starts with a clean slate, so a successful retry allows saving again.
    _unreadSave = false;
    const std::string live = FileName(_loaders.back()->SaveFileVersion());
    const std::string backup = live + "-backup", recovery = live + "-Recovery";
    try {
        // The roll-back comes before the delivery, so the live file that becomes the backup is the
        // last finished save and not a half-done one.
        RollBack(*_loaders.back(), live, recovery);
        ApplyDeliveredSave(live, backup);
        LoadFiles(backup, recovery);
        // The backup must last through LoadFiles, which can fall back to it. An IoError skips this
        // delete.
        _store.Delete(backup);
    } catch (const IoError& e) {
        LogLoadFailure(e);
        MarkUnread();
    }
}

// A recovery snapshot that exists means the last save did not finish: it replaces the live file
// (in one atomic copy, so there is never a moment without one). A snapshot that is itself damaged
// is kept aside and the live file, which is whole, stays.
void ConvertibleSaveManager::RollBack(IGameLoader& loader, const std::string& live, const std::string& recovery) {
    if (!_store.Exists(recovery)) return;
    try {
        // The text is thrown away: reading it only proves that the snapshot can be decoded before
        // it replaces the live file.
        loader.GetRawFileText(recovery);
    } catch (const Engine::CorruptSaveError& e) {
        Log::Error("{0}; kept it as {1}", e.what(), KeepAside(recovery));
        return;
    }
    try {
        _store.Copy(recovery, live);
    } catch (const IoError& e) {
        LogLoadFailure(e);  // the live file is whole: the state before or after that save
    }
}

void ConvertibleSaveManager::ApplyDeliveredSave(const std::string& live, const std::string& backup) {
    if (!_store.Exists(deliveredFile)) return;
    Log::Line(std::string("server SaveGame: ") + deliveredFile + " detected. try use loader version 0");
    try {
        // An existing backup is replaced only by a live file to keep: after an interrupted
        // delivery it may be the only copy of the previous save.
        if (_store.Exists(live)) {
            _store.Delete(backup);
            // Moved rather than deleted, so that LoadFile can return to the previous save if the
            // delivered one turns out corrupt.
            _store.Move(live, backup);
        }
        _store.Delete("Save0");
        _store.Move(deliveredFile, "Save0");
    } catch (const IoError& e) {
        LogLoadFailure(e);
    }
    // When the moves leave nothing under the live name, the previous save goes back there.
    if (!_store.Exists(live)) RestoreBackup(live, backup);
}

// Starts at the oldest version that has a file and converts upwards one version at a time. With
// versions 0 to 2 and only a version 1 file, it loads 1, has saver 2 write the new file, deletes
// the old one, then loads version 2 and finds no further saver.
void ConvertibleSaveManager::LoadFiles(const std::string& backup, const std::string& recovery) {
    auto oldest = std::find_if(_loaders.begin(), _loaders.end(),
                               [&](const auto& loader) { return _store.Exists(FileName(loader->SaveFileVersion())); });
    const std::string live = FileName(_loaders.back()->SaveFileVersion());
    if (oldest == _loaders.end()) return LoadNewPlayer(live, backup, recovery);
    for (auto j = static_cast<size_t>(oldest - _loaders.begin()); j < _loaders.size(); ++j) {
        const int from = _loaders[j]->SaveFileVersion();
        if (!LoadFile(*_loaders[j], FileName(from), backup)) {
            Log::Error("Failed to load from save version {0}", from);
            RestoreBackup(live, backup);
            return MarkUnread();
        }
        IGameSaver* newer = At(_savers, static_cast<int>(j) + 1);
        if (!newer) continue;
        const int to = newer->SaveFileVersion();
        // The conversion passes through the running game: the loader has just filled it, and the
        // newer saver builds its root from that state.
        if (!newer->Save(FileName(to))) {
            Log::Error("Failed to update save from save version {0} to {1}", from, to);
            RestoreBackup(live, backup);
            return MarkUnread();
        }
        Log::Line("Convert save from {0} to {1}", from, to);
        // The old file goes only after the new one is written. A stop in between leaves both, and
        // the next load repeats the step from the older one.
        _store.Delete(FileName(from));
    }
    // Reached only when the whole chain has loaded; the early returns above keep the snapshot.
    _store.Delete(recovery);
}

void ConvertibleSaveManager::LoadNewPlayer(const std::string& live, const std::string& backup,
                                           const std::string& recovery) {
    const int version = _loaders.back()->SaveFileVersion();
    // No version has a file at this point. A loader such as BaseGameLoader answers a missing file
    // with a fresh root and tells its steps that this is the first load.
    if (!_loaders.back()->Load(live)) {
        Log::Error("Failed to create save game version {0}", version);
        RestoreBackup(live, backup);
        return MarkUnread();  // it could not even tell whether a save exists
    }
    Log::Line("Create save game version {0}", version);
    // Only a roll-back that failed leaves a snapshot without a live file: it is kept, and the
    // fresh game must not be saved over it.
    if (_store.Exists(recovery)) MarkUnread();
}

// Only corruption is handled here; a false result from the loader goes to the caller with the file
// left in place. The retry cannot recurse forever, because moving the backup uses it up: a second
// corrupt file finds none and ends in a new game.
bool ConvertibleSaveManager::LoadFile(IGameLoader& loader, const std::string& file, const std::string& backup) {
    try {
        return loader.Load(file);
    } catch (const Engine::CorruptSaveError& e) {
        std::string aside = KeepAside(file);
        if (_store.Exists(backup)) {
            Log::Error("{0}; kept it as {1} and went back to {2}", e.what(), aside, backup);
            _store.Move(backup, file);
            return LoadFile(loader, file, backup);
        }
        Log::Error("{0}; no good copy exists, so kept it as {1} and started a new game", e.what(), aside);
        return loader.Load(file);  // the file is gone: a fresh game
    }
}

std::string ConvertibleSaveManager::KeepAside(const std::string& file) {
    std::string aside = file + "-corrupt";
    // Earlier damaged copies are never overwritten: the names run "-corrupt", "-corrupt-2",
    // "-corrupt-3" and so on.
    for (int n = 2; _store.Exists(aside); ++n) aside = file + "-corrupt-" + std::to_string(n);
    _store.Move(file, aside);
    return aside;
}

// Without a backup the live file stays as it is. The move uses the backup up, so it can be
// restored once.
void ConvertibleSaveManager::RestoreBackup(const std::string& live, const std::string& backup) {
    if (_store.Exists(backup)) _store.Move(backup, live);
}

// SaverToUse checks this flag for Save and SaveInBackground; ParseRootToSaveFile does not consult
// it.
void ConvertibleSaveManager::MarkUnread() { _unreadSave = true; }

// Returns the text of the lowest version that has a file, the same one LoadFiles would start from,
// or an empty string when there is none.
std::string ConvertibleSaveManager::GetRawFileContent() {
    FinishBackgroundSaves();
    for (const auto& loader : _loaders) {
        std::string file = FileName(loader->SaveFileVersion());
        if (_store.Exists(file)) return loader->GetRawFileText(file);
    }
    return {};
}

// Writes the given root next to the save of that version, under a "-new" name, and leaves the
// existing save alone. Here version is the real version number, found through OfVersion, and both
// a loader and a saver must exist for it.
void ConvertibleSaveManager::ParseRootToSaveFile(const ISaveRoot& saveRoot, int version) {
    FinishBackgroundSaves();
    if (!OfVersion(_loaders, version)) {
        Log::Error("gameLoader {0} not exist. Cannot parse raw string into save file", version);
        return;
    }
    IGameSaver* saver = OfVersion(_savers, version);
    if (!saver) {
        Log::Error("gameSaver {0} not exist. Cannot save file", version);
        return;
    }
    if (!saver->Save(saveRoot, FileName(version) + "-new")) Log::Error("failed to save rootSave with {0}. ", version);
}

bool ConvertibleSaveManager::NeedRecoverFromCorruptedSave() {
    // A write still in progress has its own snapshot on disk, which would look like an unfinished
    // save, so the queue is emptied before the names are read.
    FinishBackgroundSaves();
    auto names = _store.List();
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return name.find("-Recovery") != std::string::npos; });
}

}  // namespace Kestra::SaveLoad
