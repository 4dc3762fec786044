#pragma once
// Whether the device reaches the internet: a scene component that probes a web address, waits
// `checkInterval` seconds of game time after each answer, and announces every change of state.
// A check still running when the monitor stops, or goes away, is cancelled with its request and
// reports nothing.
#include "engine/core/Component.h"
#include "engine/tasks/Routine.h"
#include "framework/services/ServiceLocator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestra::Networking::Monitors {

class NetworkMonitor;

// A listener of OnConnectionStatusChange; removed when this goes.
class [[nodiscard]] ConnectionSubscription {
public:
    ConnectionSubscription() = default;
    ConnectionSubscription(ConnectionSubscription&& other) noexcept;
    ConnectionSubscription& operator=(ConnectionSubscription&& other) noexcept;
    ~ConnectionSubscription() { Reset(); }

    void Reset();

private:
    friend class NetworkMonitor;
    ConnectionSubscription(NetworkMonitor& monitor, uint64_t id);
    Engine::Weak<NetworkMonitor> _monitor;
    uint64_t _id = 0;
};

class INetworkMonitor {
public:
    virtual ~INetworkMonitor() = default;
    virtual bool ConnectedToInternet() const = 0;
    // The listener gets the new state at every change.
    virtual ConnectionSubscription OnConnectionStatusChange(std::function<void(bool)> listener) = 0;
};

class NetworkMonitor final : public Engine::ComponentOf<NetworkMonitor>,
                             public INetworkMonitor,
                             public Services::IService {
public:
    NetworkMonitor() = default;
    // A copy has the settings only: no routine, no listeners, not connected.
    NetworkMonitor(const NetworkMonitor& other);

    // Registers the component and its settings for scene and template files.
    static void Register();
    // Takes the settings of a content configuration file ("config/network.json": "probeAddress",
    // "checkInterval", "probeTimeout", each optional); false, with one error line and nothing
    // changed, for a file that is missing or wrong.
    bool LoadSettings(const std::filesystem::path& file);

    // Restarts monitoring: exactly one routine runs afterwards.
    void StartMonitorInternet();
    void StopMonitorInternet();

    bool ConnectedToInternet() const override { return _connected; }
    ConnectionSubscription OnConnectionStatusChange(std::function<void(bool)> listener) override;

    float checkInterval = 60;   // seconds of game time between the end of a check and the next
    std::string probeAddress;   // an http(s) address that answers a plain GET; set in the scene
    float probeTimeout = 10;    // seconds a check may take before it counts as not connected

protected:
    void OnDestroy() override { StopMonitorInternet(); }

private:
    friend class ConnectionSubscription;
    using Listener = std::function<void(bool)>;
    struct Entry {
        uint64_t id;
        std::shared_ptr<Listener> call;
    };

    Engine::Routine Monitor();
    void SetConnected(bool connected);
    void RemoveListener(uint64_t id);

    bool _connected = false;
    Engine::RoutineHandle _monitorRoutine;
    // Replaced, never changed in place: a change while listeners run takes effect at the next one.
    std::shared_ptr<const std::vector<Entry>> _listeners = std::make_shared<const std::vector<Entry>>();
    uint64_t _nextListenerId = 1;
};

}  // namespace Kestra::Networking::Monitors
