#pragma once
// One service object per interface type, registered at start-up and fetched from anywhere. A
// registration that belongs to a run or a scene is scoped: its handle puts back what was there.
#include <concepts>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace Kestra::Services {

// The marker base of every service.
class IService {
public:
    virtual ~IService() = default;
};

class ServiceRegistration;

class ServiceLocator {
public:
    // Stores `service` under `T`, replacing (and destroying) a service stored there before.
    template <std::derived_from<IService> T>
    static void Register(std::unique_ptr<T> service) {
        Store(typeid(T), std::move(service));
    }

    // Stores `service` under `T` while the returned handle lives; the handle then destroys it and
    // restores the service stored there before, if any.
    template <std::derived_from<IService> T>
    [[nodiscard]] static ServiceRegistration Scoped(std::unique_ptr<T> service);

    // Removes and destroys the service stored under `T`, if any.
    template <std::derived_from<IService> T>
    static void Unregister() {
        Take(typeid(T));
    }

    // The service stored under `T`, or null when none is.
    template <std::derived_from<IService> T>
    static T* GetService() {
        return dynamic_cast<T*>(Find(typeid(T)));
    }

    // The types a service is stored under now, in no particular order.
    static std::vector<std::type_index> RegisteredTypes();

private:
    friend class ServiceRegistration;
    // Returns the registration's serial number: `serial`, or a new one when it is 0.
    static uint64_t Store(std::type_index type, std::unique_ptr<IService> service, uint64_t serial = 0);
    static std::unique_ptr<IService> Take(std::type_index type, uint64_t* serial = nullptr);
    static IService* Find(std::type_index type);
};

// A scoped registration: movable, and undone when it goes or on Reset.
class ServiceRegistration {
public:
    ServiceRegistration() = default;
    ServiceRegistration(std::type_index type, uint64_t serial, std::unique_ptr<IService> previous,
                        uint64_t previousSerial)
        : _type(type), _serial(serial), _previous(std::move(previous)), _previousSerial(previousSerial) {}
    ~ServiceRegistration() { Reset(); }
    ServiceRegistration(ServiceRegistration&& other) noexcept
        : _type(other._type),
          _serial(std::exchange(other._serial, 0)),
          _previous(std::move(other._previous)),
          _previousSerial(other._previousSerial) {}
    ServiceRegistration& operator=(ServiceRegistration&& other) noexcept {
        if (this != &other) {
            Reset();
            _type = other._type;
            _serial = std::exchange(other._serial, 0);
            _previous = std::move(other._previous);
            _previousSerial = other._previousSerial;
        }
        return *this;
    }
    ServiceRegistration(const ServiceRegistration&) = delete;
    ServiceRegistration& operator=(const ServiceRegistration&) = delete;

    // Undoes the registration unless a later one replaced it; then the later one stays.
    void Reset();

private:
    std::type_index _type = typeid(void);
    uint64_t _serial = 0;  // 0: nothing to undo
    std::unique_ptr<IService> _previous;
    uint64_t _previousSerial = 0;  // restored with it, so the registration it came from still owns it
};

template <std::derived_from<IService> T>
ServiceRegistration ServiceLocator::Scoped(std::unique_ptr<T> service) {
    uint64_t previousSerial = 0;
    std::unique_ptr<IService> previous = Take(typeid(T), &previousSerial);
    uint64_t serial = Store(typeid(T), std::move(service));
    return ServiceRegistration(typeid(T), serial, std::move(previous), previousSerial);
}

}  // namespace Kestra::Services
