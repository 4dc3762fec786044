#pragma once
// A loader for any save root T and game context K: reads the root (a fresh one for a new player)
// and runs its load steps on the game.
#include "data/saving/DiskUtil.h"
#include "data/saving/ISaveManager.h"
#include "data/saving/SaveStrategies.h"
#include "engine/core/Log.h"
#include "framework/services/TypeName.h"

#include <memory>
#include <vector>

namespace Kestra::SaveLoad {

template <class T, class K>
class BaseGameLoader : public IGameLoader, protected SaveSteps<ILoadStrategy<T, K>, K> {
    using Steps = SaveSteps<ILoadStrategy<T, K>, K>;
    using Steps::_context;
    using Steps::_steps;
    using Steps::_store;

public:
    BaseGameLoader(K& context, Engine::SaveFileStore& store) : Steps(context, store) {}

    Engine::SaveSettings SaveGameSettings() const override { return {}; }

    bool Load(const std::string& fileName) final {
        try {
            bool firstLoad = !_store.Exists(fileName);
            T root;
            if (!firstLoad) {
                root = Parse(_store.Load(fileName, SaveGameSettings()), fileName);
                root.FixNullSaveContainers();
            }
            for (const auto& step : _steps) step->Load(SaveFileVersion(), root, _context, firstLoad);
            return true;
        } catch (const Engine::IoError& e) {
            Engine::Log::Error("Load Save Game Failed " + fileName);
            DiskUtil::LogAdvice(e, "load data");
            return false;
        }
    }

    std::string GetRawFileText(const std::string& fileName) override {
        return _store.LoadText(fileName, SaveGameSettings());
    }

    bool LoadFromRaw(const std::string& rawData, std::unique_ptr<ISaveRoot>& outSaveRoot,
                     bool useLoadStrategy) override {
        outSaveRoot.reset();
        auto root = std::make_unique<T>();
        try {
            *root = Parse(nlohmann::json::parse(rawData), "raw text");
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Load raw text Failed ") + e.what() + "\n" + rawData);
            Engine::Log::Error(e.what());
            return false;
        }
        root->FixNullSaveContainers();
        if (useLoadStrategy) RunEveryStep(*root);
        outSaveRoot = std::move(root);
        return true;
    }

    // The same step object is added once.
    void AddLoadStrategy(std::shared_ptr<ILoadStrategy<T, K>> loadStrategy) {
        Steps::AddStep(std::move(loadStrategy), "Load");
    }

private:
    // A document that does not fit the records is as corrupt as one that does not decrypt.
    static T Parse(const nlohmann::json& json, const std::string& source) {
        try {
            return json.get<T>();
        } catch (const std::exception& e) {
            throw Engine::CorruptSaveError("Save file " + source + " does not hold a save: " + e.what());
        }
    }

    // A step that fails is logged and the others still run.
    void RunEveryStep(T& root) {
        for (const auto& step : _steps) {
            try {
                step->Load(SaveFileVersion(), root, _context, false);
            } catch (const std::exception& e) {
                Engine::Log::Error(e.what());
                Engine::Log::Error("Load strategy " + Util::ClassName(typeid(*step)) + " failed");
            }
        }
    }
};

}  // namespace Kestra::SaveLoad
