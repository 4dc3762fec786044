#pragma once
// The save manager and what it drives: one saver and one loader per save-file version, and the
// save roots they write and read.
#include "engine/storage/SaveFileStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kestra::SaveLoad {

class ISaveRoot {
public:
    virtual ~ISaveRoot() = default;
    virtual int32_t SaveRootVersion() const = 0;
    // Replaces every missing member container by a fresh one.
    virtual void FixNullSaveContainers() = 0;
    // The document the store writes.
    virtual nlohmann::json ToJson() const = 0;
};

class IGameSaver {
public:
    virtual ~IGameSaver() = default;
    virtual int32_t SaveFileVersion() const = 0;
    // Builds a save root from the live game and writes it. False after an input/output failure
    // that was logged and cleaned up.
    virtual bool Save(const std::string& fileName) = 0;
    virtual bool Save(const ISaveRoot& saveRoot, const std::string& fileName) = 0;
    // A save root of the live game as Save(fileName) would write it. It holds copies only, so it
    // can be written later, on another thread.
    virtual std::unique_ptr<ISaveRoot> BuildSaveRoot() = 0;
};

class IGameLoader {
public:
    virtual ~IGameLoader() = default;
    virtual int32_t SaveFileVersion() const = 0;
    // Reads the file into the live game, or applies a fresh root when it does not exist. False
    // after a logged input/output failure; a file that does not decrypt or parse throws
    // Engine::CorruptSaveError.
    virtual bool Load(const std::string& fileName) = 0;
    // Parses a save from its plain text, applying it to the game when `useLoadStrategy`.
    virtual bool LoadFromRaw(const std::string& rawData, std::unique_ptr<ISaveRoot>& outSaveRoot,
                             bool useLoadStrategy) = 0;
    // The plain text of a stored file (IoError, CorruptSaveError).
    virtual std::string GetRawFileText(const std::string& fileName) = 0;
    virtual Engine::SaveSettings SaveGameSettings() const = 0;
};

class ISaveManager {
public:
    virtual ~ISaveManager() = default;
    virtual bool DisableAsync() const = 0;
    virtual void SetDisableAsync(bool disable) = 0;
    virtual bool NeedRecoverFromCorruptedSave() = 0;
    virtual void AddSaveLoadStrategy(std::unique_ptr<IGameSaver> gameSaver, std::unique_ptr<IGameLoader> gameLoader) = 0;
    virtual void Save() = 0;
    virtual void SaveAsync(std::function<void()> onComplete) = 0;
    virtual void Load() = 0;
    virtual void LoadAsync(std::function<void()> onComplete) = 0;
    // Null when `version` is outside the registered ones.
    virtual IGameSaver* GetSaver(int version) const = 0;
    virtual IGameLoader* GetLoader(int version) const = 0;
    virtual std::string GetRawFileContent() = 0;
    virtual void ParseRootToSaveFile(const ISaveRoot& saveRoot, int version) = 0;
};

}  // namespace Kestra::SaveLoad
