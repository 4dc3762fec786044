#pragma once
// The listener list of a UI event (a button's tap, a toggle's change). Two kinds of listener:
// persistent ones, wired in a template as a by-name message to an object, which are copied with the
// template and then point at the copy's objects; and listeners added by code, which belong to the
// instance: a copy starts without them, and RemoveAllListeners drops only them.
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : _persistent(other._persistent) {}
    UiEvent& operator=(const UiEvent& other) {
        _persistent = other._persistent;
        _listeners.clear();
        return *this;
    }

    ListenerId AddListener(Listener listener) {
        _listeners.push_back({_nextId, std::make_shared<Listener>(std::move(listener))});
        return _nextId++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    // Removes every listener added by code; persistent ones stay.
    void RemoveAllListeners() { _listeners.clear(); }

    void AddPersistentListener(GameObject& target, std::string message) {
        _persistent.push_back({Weak<GameObject>(target), std::move(message)});
    }
    size_t PersistentListenerCount() const { return _persistent.size(); }
    size_t ListenerCount() const { return _listeners.size(); }

    // Persistent listeners first, then code's, in the order added. Listeners added or removed
    // while it runs take effect from the next invocation; a failing listener is logged and the
    // others still run.
    void Invoke(Args... args) {
        auto persistent = _persistent;
        for (const auto& p : persistent)
            if (GameObject* target = p.target.Get(); target && !target->SendMessage(p.message))
                Log::Warning("No component of {0} handles the message {1}", target->Name(), p.message);
        auto listeners = _listeners;
        for (const Entry& entry : listeners) {
            try {
                (*entry.call)(args...);
            } catch (const std::exception& e) {
                Log::Error("UI event listener failed: {0}", e.what());
            }
        }
    }

    void RemapReferences(const CloneMap& map) {
        for (auto& p : _persistent) map.Remap(p.target);
    }

private:
    struct Persistent {
        Weak<GameObject> target;
        std::string message;
    };
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> call;
    };

    std::vector<Persistent> _persistent;
    std::vector<Entry> _listeners;
    ListenerId _nextId = 1;
};

}  // namespace Engine
