#pragma once
// The process-wide event messenger: listeners keyed by event name, in an ordinary table (dropped
// at every scene exit) and a permanent one. All listeners of a name share one signature; a
// listener or a broadcast of another signature is a programming fault and throws. Broadcasts are
// synchronous and call the listener list as it was when the broadcast reached it.
#include "framework/services/Callback.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Kestra::EventSystem {

class ListenerException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class BroadcastException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

// The listeners of one name. Shared with running broadcasts, which keep the list they started
// with; a change while one runs goes to a copy.
class ListenerList {
public:
    explicit ListenerList(std::type_index signature) : _signature(signature) {}
    virtual ~ListenerList() = default;

    std::type_index Signature() const { return _signature; }
    virtual size_t Count() const = 0;
    virtual std::shared_ptr<ListenerList> Copy() const = 0;

private:
    std::type_index _signature;
};

template <class... Args>
class ListenerListOf final : public ListenerList {
public:
    ListenerListOf() : ListenerList(typeid(Callback<Args...>)) {}

    size_t Count() const override { return callbacks.size(); }
    std::shared_ptr<ListenerList> Copy() const override { return std::make_shared<ListenerListOf>(*this); }

    std::vector<Callback<Args...>> callbacks;
};

}  // namespace detail

class Messenger {
public:
    template <class... Args>
    static void AddListener(std::string_view eventType, const Callback<Args...>& handler, bool permanent = false) {
        detail::ListenerList& list = ListForAdd(eventType, typeid(Callback<Args...>), permanent, &MakeList<Args...>);
        static_cast<detail::ListenerListOf<Args...>&>(list).callbacks.push_back(handler);
    }

    // Removes the last listener equal to `handler`; a mismatch is logged and changes nothing.
    template <class... Args>
    static void RemoveListener(std::string_view eventType, const Callback<Args...>& handler, bool permanent = false) {
        detail::ListenerList* list = ListForRemove(eventType, typeid(Callback<Args...>), permanent);
        if (!list) return;
        auto& callbacks = static_cast<detail::ListenerListOf<Args...>&>(*list).callbacks;
        auto last = std::find(callbacks.rbegin(), callbacks.rend(), handler);
        if (last == callbacks.rend()) return;
        callbacks.erase(std::next(last).base());
        if (callbacks.empty()) RemoveEntry(eventType, permanent);
    }

    // The argument types are named, as in Broadcast<int>("LevelStart", index), so that a literal
    // never picks a signature by accident.
    template <class... Args>
    static void Broadcast(std::string_view eventType, const std::type_identity_t<Args>&... args) {
        for (bool permanent : {false, true}) {
            std::shared_ptr<const detail::ListenerList> list =
                Snapshot(eventType, typeid(Callback<Args...>), permanent);
            if (!list) continue;
            for (const auto& callback : static_cast<const detail::ListenerListOf<Args...>&>(*list).callbacks)
                callback(args...);
        }
    }

    static void Cleanup(bool includePermanent);
    // Logs the ordinary table, one line per event name.
    static void PrintEventTable();

private:
    using ListFactory = std::shared_ptr<detail::ListenerList> (*)();

    template <class... Args>
    static std::shared_ptr<detail::ListenerList> MakeList() {
        return std::make_shared<detail::ListenerListOf<Args...>>();
    }

    static detail::ListenerList& ListForAdd(std::string_view eventType, std::type_index signature, bool permanent,
                                            ListFactory make);
    static detail::ListenerList* ListForRemove(std::string_view eventType, std::type_index signature, bool permanent);
    static void RemoveEntry(std::string_view eventType, bool permanent);
    static std::shared_ptr<const detail::ListenerList> Snapshot(std::string_view eventType, std::type_index signature,
                                                                bool permanent);
};

// A listener that is registered while the scope lives and removed when it goes, so a scene or a run
// never leaves its listeners behind.
class ListenerScope {
public:
    ListenerScope() = default;
    template <class... Args>
    ListenerScope(std::string_view eventType, Callback<Args...> handler, bool permanent = false)
        : _remove([eventType = std::string(eventType), handler, permanent] {
              Messenger::RemoveListener(eventType, handler, permanent);
          }) {
        Messenger::AddListener(eventType, handler, permanent);
    }
    ~ListenerScope() { Reset(); }
    ListenerScope(ListenerScope&& other) noexcept : _remove(std::exchange(other._remove, nullptr)) {}
    ListenerScope& operator=(ListenerScope&& other) noexcept {
        if (this != &other) {
            Reset();
            _remove = std::exchange(other._remove, nullptr);
        }
        return *this;
    }
    ListenerScope(const ListenerScope&) = delete;
    ListenerScope& operator=(const ListenerScope&) = delete;

    void Reset() {
        if (auto remove = std::exchange(_remove, nullptr)) remove();
    }

private:
    std::function<void()> _remove;
};

}  // namespace Kestra::EventSystem
