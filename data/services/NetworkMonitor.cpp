/*
 * Probes a web address in a repeating routine and tells listeners when the outcome flips.
 * StartMonitorInternet runs Monitor on the host's scheduler; each completed check ends in
 * SetConnected, which stores the state and calls the listeners if it changed. Subscriptions hold
 * the monitor weakly and remove their listener by id, so either side may go first. The state
 * starts as not connected, so a first probe that fails announces nothing.
 */
#include "data/services/NetworkMonitor.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/web/WebClient.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace Kestra::Networking::Monitors {

ConnectionSubscription::ConnectionSubscription(NetworkMonitor& monitor, uint64_t id) : _monitor(&monitor), _id(id) {}

// The source is left without a monitor, so its destructor does not remove the listener that now
// belongs to the new object.
ConnectionSubscription::ConnectionSubscription(ConnectionSubscription&& other) noexcept
    : _monitor(std::exchange(other._monitor, nullptr)), _id(std::exchange(other._id, 0)) {}

ConnectionSubscription& ConnectionSubscription::operator=(ConnectionSubscription&& other) noexcept {
    // Without this test, self-assignment would reset the subscription and lose its listener.
    if (this != &other) {
        Reset();
        _monitor = std::exchange(other._monitor, nullptr);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void ConnectionSubscription::Reset() {
    if (NetworkMonitor* monitor = _monitor.Get()) monitor->RemoveListener(_id);
    // Forgetting the monitor makes a second Reset, such as the destructor's, do nothing.
    _monitor = nullptr;
}

// Members left out take their initial values, so the copy gets an empty listener list rather than
// a null one, and stopping the copy does not touch the original's routine.
NetworkMonitor::NetworkMonitor(const NetworkMonitor& other)
    : ComponentOf(other),
      INetworkMonitor(other),
      IService(other),
      checkInterval(other.checkInterval),
      probeAddress(other.probeAddress),
      probeTimeout(other.probeTimeout) {}

void NetworkMonitor::Register() {
    Engine::ComponentType<NetworkMonitor>("NetworkMonitor")
        .Field("checkInterval", &NetworkMonitor::checkInterval)
        .Field("probeAddress", &NetworkMonitor::probeAddress)
        .Field("probeTimeout", &NetworkMonitor::probeTimeout);
}

bool NetworkMonitor::LoadSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, bad text gives a discarded value, which fails the object check below;
    // the last argument allows comments in the file.
    const nlohmann::json settings = nlohmann::json::parse(text, nullptr, false, true);
    auto invalid = [&](const char* why) {
        Engine::Log::Error("[NetworkMonitor] {0}: {1}", file.string(), why);
        return false;
    };
    // The iterators read the buffer and leave the stream's state alone, so a failed stream here
    // means the file did not open. An empty file does open and is reported as not being an object.
    if (!in && text.empty()) return invalid("cannot be read");
    if (!settings.is_object()) return invalid("is not a JSON object");
    // A missing key falls back to the present setting, which then passes through the same checks.
    // Values are taken as JSON first so that a wrong type is reported instead of thrown.
    const auto address = settings.value("probeAddress", nlohmann::json(probeAddress));
    const auto interval = settings.value("checkInterval", nlohmann::json(checkInterval));
    const auto timeout = settings.value("probeTimeout", nlohmann::json(probeTimeout));
    if (!address.is_string() || !Engine::Web::IsWebAddress(address.get<std::string>()))
        return invalid("\"probeAddress\" must be an http or https address");
    if (!interval.is_number() || interval.get<double>() < 0) return invalid("\"checkInterval\" must be seconds, 0 or more");
    if (!timeout.is_number() || timeout.get<double>() <= 0) return invalid("\"probeTimeout\" must be seconds, more than 0");
    // Assignment waits until all three values have passed, so a refused file leaves no mix of old
    // and new settings.
    probeAddress = address.get<std::string>();
    checkInterval = interval.get<float>();
    probeTimeout = timeout.get<float>();
    return true;
}

void NetworkMonitor::StartMonitorInternet() {
    StopMonitorInternet();
    _monitorRoutine = Engine::Host::Current().Routines().Run(Monitor(), this);
}

void NetworkMonitor::StopMonitorInternet() {
    // Without a host there is no scheduler to ask, and then only the handle is cleared.
    if (!_monitorRoutine.IsDone() && Engine::Host::Exists()) Engine::Host::Current().Routines().Stop(_monitorRoutine);
    _monitorRoutine = {};
}

Engine::Routine NetworkMonitor::Monitor() {
    // Built once as the routine begins: a new probeTimeout needs a restart, whereas probeAddress
    // and checkInterval are read anew in each round.
    const Engine::Web::WebRequestSettings probe{.timeoutSeconds = probeTimeout, .keepBody = false};
    while (true) {
        bool connected = false;
        co_await Engine::WaitForEndOfFrame{};
        {
            // Scoped to the check: stopping the routine while it waits cancels the request.
            auto request = Engine::Web::WebClient::Current().Get(probeAddress, probe);
            while (!request->Poll()) co_await Engine::WaitForNextFrame{};
            connected = !request->Result().Failed();
        }
        // A listener may destroy the monitor: nothing of it is read after the change, and the
        // routine, owned by it, then never resumes.
        const float pause = checkInterval;
        SetConnected(connected);
        co_await Engine::WaitForSeconds(pause);
    }
}

void NetworkMonitor::SetConnected(bool connected) {
    if (connected == _connected) return;
    // Stored before the calls, so a listener that asks ConnectedToInternet sees the new state.
    _connected = connected;
    Engine::Log::Line("Connection Status Changed: {0}", connected ? "True" : "False");
    // Holding the list keeps it and its functions alive even if a listener subscribes,
    // unsubscribes or destroys the monitor. A listener removed during the loop is still called in
    // it.
    std::shared_ptr<const std::vector<Entry>> listeners = _listeners;
    for (const Entry& entry : *listeners) (*entry.call)(connected);
}

ConnectionSubscription NetworkMonitor::OnConnectionStatusChange(std::function<void(bool)> listener) {
    auto listeners = std::make_shared<std::vector<Entry>>(*_listeners);
    // The function sits behind a shared pointer, so later copies of the list share it and the
    // state it captured.
    listeners->push_back({_nextListenerId, std::make_shared<Listener>(std::move(listener))});
    _listeners = std::move(listeners);
    return ConnectionSubscription(*this, _nextListenerId++);
}

void NetworkMonitor::RemoveListener(uint64_t id) {
    auto listeners = std::make_shared<std::vector<Entry>>(*_listeners);
    std::erase_if(*listeners, [id](const Entry& entry) { return entry.id == id; });
    _listeners = std::move(listeners);
}

}  // namespace Kestra::Networking::Monitors
