#pragma once
// The small steps that move one part of the live game into a save root or back.
#include "engine/core/Log.h"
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

// Appends the step unless the very same object is listed already, which is one error line:
// "<kind> strategy has already been added <class>".
template <class Step>
void AddStepOnce(std::vector<std::shared_ptr<Step>>& steps, std::shared_ptr<Step> step, const std::string& kind) {
    if (std::find(steps.begin(), steps.end(), step) != steps.end()) {
        Engine::Log::Error(kind + " strategy has already been added " + Util::ClassName(typeid(*step)));
        return;
    }
    steps.push_back(std::move(step));
}

}  // namespace Kestra::SaveLoad
