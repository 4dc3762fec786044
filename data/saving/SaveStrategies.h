#pragma once
// The small steps that move one part of the live game into a save root or back.
#include <cstdint>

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

}  // namespace Kestra::SaveLoad
