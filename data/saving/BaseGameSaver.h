#pragma once
// A saver for any save root T and game context K: runs its save steps on a fresh root and writes
// it. During the write the previous file waits as "<file>-backup"; a failed write puts it back.
#include "data/saving/DiskUtil.h"
#include "data/saving/ISaveManager.h"
#include "data/saving/SaveStrategies.h"
#include "engine/core/Log.h"

#include <memory>
#include <optional>
#include <vector>

namespace Kestra::SaveLoad {

template <class T, class K>
class BaseGameSaver : public IGameSaver, protected SaveSteps<ISaveStrategy<T, K>, K> {
    using Steps = SaveSteps<ISaveStrategy<T, K>, K>;
    using Steps::_context;
    using Steps::_steps;
    using Steps::_store;

public:
    BaseGameSaver(K& context, Engine::SaveFileStore& store) : Steps(context, store) {}

    virtual Engine::SaveSettings SaveGameSettings() const = 0;

    bool Save(const std::string& fileName) final { return Write(fileName, nullptr); }
    bool Save(const ISaveRoot& saveRoot, const std::string& fileName) final { return Write(fileName, &saveRoot); }
    std::unique_ptr<ISaveRoot> BuildSaveRoot() final { return std::make_unique<T>(BuildRoot()); }

    // The same step object is added once.
    void AddSaveStrategy(std::shared_ptr<ISaveStrategy<T, K>> saveStrategy) {
        Steps::AddStep(std::move(saveStrategy), "Save");
    }

private:
    bool Write(const std::string& fileName, const ISaveRoot* given) {
        const std::string backup = fileName + "-backup";
        std::optional<bool> existed;  // unknown until asked: a failure then must touch nothing
        try {
            existed = _store.Exists(fileName);
            if (*existed) {
                _store.Delete(backup);
                _store.Copy(fileName, backup);
            }
            _store.Save(fileName, given ? given->ToJson() : BuildRoot().ToJson(), SaveGameSettings());
            _store.Delete(backup);
            return true;
        } catch (const Engine::IoError& e) {
            Engine::Log::Error("Save Failed " + fileName + " " + e.what() + " " + e.Call());
            DiskUtil::LogAdvice(e, "load data");
            PutBack(fileName, backup, existed);
            return false;
        }
    }

    T BuildRoot() {
        T root;
        for (const auto& step : _steps) step->Save(SaveFileVersion(), root, _context);
        return root;
    }

    // Writes are atomic, so the file is whole: the new one, or the old one when the write never
    // happened. The backup replaces it in one rename; a file that existed before is never just
    // deleted, since no backup may have been made (a full disk).
    void PutBack(const std::string& fileName, const std::string& backup, std::optional<bool> existed) {
        try {
            if (existed == false) {
                _store.Delete(fileName);
            } else if (existed == true && _store.Exists(backup)) {
                _store.Move(backup, fileName);
            }
        } catch (const Engine::IoError& e) {
            Engine::Log::Error("Save Failed " + fileName + ": the previous file could not be put back: " + e.what());
        }
    }
};

}  // namespace Kestra::SaveLoad
