/*
 * Keeps one map from interface type to service and stamps each registration with a serial number.
 * Scoped takes the current entry out, stores the new service and leaves the old one with the
 * handle. Resetting the handle restores the old one only if the entry still carries the handle's
 * serial.
 */
#include "framework/services/ServiceLocator.h"

#include <cstdint>
#include <unordered_map>

namespace Kestra::Services {
namespace {

struct Entry {
    std::unique_ptr<IService> service;
    uint64_t serial = 0;  // tells a registration from a later one at a reused address
};

std::unordered_map<std::type_index, Entry>& Services() {
    static std::unordered_map<std::type_index, Entry> services;
    return services;
}

// Starts at 1, since a serial of 0 means a handle has nothing to undo.
uint64_t nextSerial = 1;

}  // namespace

uint64_t ServiceLocator::Store(std::type_index type, std::unique_ptr<IService> service, uint64_t serial) {
    Entry& entry = Services()[type];
    entry.service = std::move(service);
    entry.serial = serial != 0 ? serial : nextSerial++;
    return entry.serial;
}

std::unique_ptr<IService> ServiceLocator::Take(std::type_index type, uint64_t* serial) {
    auto it = Services().find(type);
    if (it == Services().end()) return nullptr;
    if (serial) *serial = it->second.serial;
    // Moved out first, so erasing the entry does not destroy the service the caller receives.
    std::unique_ptr<IService> service = std::move(it->second.service);
    Services().erase(it);
    return service;
}

std::vector<std::type_index> ServiceLocator::RegisteredTypes() {
    std::vector<std::type_index> types;
    for (const auto& [type, entry] : Services())
        if (entry.service) types.push_back(type);
    return types;
}

IService* ServiceLocator::Find(std::type_index type) {
    auto it = Services().find(type);
    return it == Services().end() ? nullptr : it->second.service.get();
}

void ServiceRegistration::Reset() {
    uint64_t serial = std::exchange(_serial, 0);
    std::unique_ptr<IService> previous = std::move(_previous);
    if (serial == 0) return;
    // A later registration under the type replaced this one: that one stays.
    auto it = Services().find(_type);
    if (it == Services().end() || it->second.serial != serial) return;
    ServiceLocator::Take(_type);
    // The old serial comes back too: with A under 1 and a scoped B under 2, resetting B restores A
    // under 1, so A's own handle can still undo it.
    if (previous) ServiceLocator::Store(_type, std::move(previous), _previousSerial);
}

}  // namespace Kestra::Services
