#pragma once
// What one asset request ends with.
#include "engine/core/Weak.h"

#include <cstdint>
#include <string>

namespace Quill::Games::AssetManagement {

enum class LoadingStatus : int32_t { None = -1, Succeeded = 0, Failed = 1, Cancel = 2 };

struct LoadResult {
    Engine::Weak<Engine::Trackable> Asset;  // empty unless loaded
    LoadingStatus Status = LoadingStatus::None;
    std::string ErrorMessage;  // empty on success
};

struct LoadError {
    std::string Address;
    std::string Message;
};

}  // namespace Quill::Games::AssetManagement
