#pragma once
// One service object per interface type, registered at start-up and fetched from anywhere.
#include <concepts>
#include <memory>
#include <typeindex>

namespace Kestra::Services {

// The marker base of every service.
class IService {
public:
    virtual ~IService() = default;
};

class ServiceLocator {
public:
    // Stores `service` under `T`, replacing (and destroying) a service stored there before.
    template <std::derived_from<IService> T>
    static void Register(std::unique_ptr<T> service) {
        Store(typeid(T), std::move(service));
    }

    // The service stored under `T`, or null when none is.
    template <std::derived_from<IService> T>
    static T* GetService() {
        return dynamic_cast<T*>(Find(typeid(T)));
    }

private:
    static void Store(std::type_index type, std::unique_ptr<IService> service);
    static IService* Find(std::type_index type);
};

}  // namespace Kestra::Services
