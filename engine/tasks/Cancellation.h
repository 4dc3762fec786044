#pragma once
// Cancellation source and token. A token made by default can never be cancelled; a source hands
// out tokens that all see its Cancel. Registrations are RAII: a callback stops being called when
// its registration is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Engine {

// The error of a task that ended by cancellation.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancellationState {
    bool requested = false;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : _state(std::move(state)), _id(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration() { Dispose(); }
    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> _state;
    uint64_t _id = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->requested; }
    bool CanBeCanceled() const { return _state != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw TaskCanceledError();
    }
    // Calls `callback` when cancellation is requested, or at once when it already was.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationSource {
public:
    CancellationSource() : _state(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->requested; }
    // Requests cancellation once; the registered callbacks run now, in the order registered.
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace Engine
