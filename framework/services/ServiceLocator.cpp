#include "framework/services/ServiceLocator.h"

#include <unordered_map>

namespace Kestra::Services {
namespace {

std::unordered_map<std::type_index, std::unique_ptr<IService>>& Services() {
    static std::unordered_map<std::type_index, std::unique_ptr<IService>> services;
    return services;
}

}  // namespace

void ServiceLocator::Store(std::type_index type, std::unique_ptr<IService> service) {
    Services()[type] = std::move(service);
}

IService* ServiceLocator::Find(std::type_index type) {
    auto it = Services().find(type);
    return it == Services().end() ? nullptr : it->second.get();
}

}  // namespace Kestra::Services
