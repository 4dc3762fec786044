#pragma once
// The small steps that move one part of the live game into a save root or back.
#include "engine/core/Log.h"
#include "engine/storage/SaveFileStore.h"
#include "framework/services/TypeName.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Kestra::SaveLoad {

template <class T, class K>
class ISaveStrategy {
public:
    virtual ~ISaveStrategy() = default;
    virtual void Save(int32_t version, T& saveRoot, K& context) = 0;
};

template <class T, class K>
class ILoadStrategy {
public:
    virtual ~ILoadStrategy() = default;
    // `firstLoad`: no file existed and the root is a fresh one.
    virtual void Load(int32_t version, T& saveRoot, K& context, bool firstLoad) = 0;
};

// What a loader or a saver works with: the game context, the file store, and its steps in the
// order added.
template <class Step, class K>
class SaveSteps {
protected:
    SaveSteps(K& context, Engine::SaveFileStore& store) : _context(context), _store(store) {}

    // Appends the step unless the very same object is listed already, which is one error line:
    // "<kind> strategy has already been added <class>".
    void AddStep(std::shared_ptr<Step> step, const std::string& kind) {
        if (std::find(_steps.begin(), _steps.end(), step) != _steps.end()) {
            Engine::Log::Error(kind + " strategy has already been added " + Util::ClassName(typeid(*step)));
            return;
        }
        _steps.push_back(std::move(step));
    }

    K& _context;
    Engine::SaveFileStore& _store;
    std::vector<std::shared_ptr<Step>> _steps;
};

}  // namespace Kestra::SaveLoad
