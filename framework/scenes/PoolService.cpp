/*
 * Looks the pool service up in the service locator on every call and turns a missing one into an
 * exception.
 */
#include "framework/scenes/PoolService.h"

#include <stdexcept>

namespace Kestra::SceneManagement {

Pools::IPoolService& PoolService() {
    auto* service = Services::ServiceLocator::GetService<Pools::IPoolService>();
    if (!service) throw std::logic_error("No pool service is registered in the service locator");
    return *service;
}

}  // namespace Kestra::SceneManagement
