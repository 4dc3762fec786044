#pragma once
// Transitions, loading screens and dynamic views come from templates through the pool service
// and go back to it.
#include "framework/services/IPoolService.h"

namespace Kestra::SceneManagement {

// The registered pool service; running without one is a set-up fault (std::logic_error).
Pools::IPoolService& PoolService();

}  // namespace Kestra::SceneManagement
