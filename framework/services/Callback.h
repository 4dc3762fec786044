#pragma once
// A messenger listener: a method of a receiver object, with 0 to 5 typed arguments. Two callbacks
// built separately for the same receiver and method are equal, so a caller removes a listener by
// building a fresh callback, as it built the one it added.
#include "engine/core/Weak.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Kestra::EventSystem {

namespace detail {
// A listener parameter takes the event's argument by value or by const reference.
template <class Param, class Arg>
concept Accepts = std::is_same_v<Param, Arg> || std::is_same_v<Param, const Arg&>;
}  // namespace detail

template <class... Args>
class Callback {
    static_assert(sizeof...(Args) <= 5, "a listener takes at most five arguments");
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "the event's argument types are plain value types");

public:
    // `method` may be declared in a base class of the receiver.
    template <class R, class C, class... Params>
    requires(std::is_base_of_v<C, R> && sizeof...(Params) == sizeof...(Args) && (detail::Accepts<Params, Args> && ...))
        Callback(R& receiver, void (C::*method)(Params...))
        : _receiver(&receiver), _ops(&kOps<R, decltype(method)>) {
        static_assert(sizeof(method) <= sizeof(MethodBytes));
        std::memcpy(_method.data(), &method, sizeof(method));
        // A receiver that can be destroyed is watched, so a broadcast never calls into freed memory.
        if constexpr (std::is_base_of_v<Engine::Trackable, R>) {
            _life = static_cast<Engine::Trackable*>(&receiver);
            _tracked = true;
        }
    }

    // Calls the method, unless the receiver has been destroyed since the callback was made.
    void operator()(const Args&... args) const {
        if (!_tracked || _life) _ops->invoke(_receiver, _method, args...);
    }

    bool operator==(const Callback& other) const {
        return _receiver == other._receiver && _ops == other._ops && _ops->same(_method, other._method);
    }

private:
    // Room for a member-function pointer (two words in the Itanium ABI).
    using MethodBytes = std::array<std::byte, 2 * sizeof(void*)>;

    template <class Method>
    static Method Load(const MethodBytes& bytes) {
        Method method;
        std::memcpy(&method, bytes.data(), sizeof(method));
        return method;
    }
    template <class R, class Method>
    static void Invoke(void* receiver, const MethodBytes& bytes, const Args&... args) {
        (static_cast<R*>(receiver)->*Load<Method>(bytes))(args...);
    }
    template <class Method>
    static bool Same(const MethodBytes& a, const MethodBytes& b) {
        return Load<Method>(a) == Load<Method>(b);
    }

    // What a callback does with its method, per receiver class and method type.
    struct Ops {
        void (*invoke)(void*, const MethodBytes&, const Args&...);
        bool (*same)(const MethodBytes&, const MethodBytes&);
    };
    template <class R, class Method>
    static constexpr Ops kOps{&Invoke<R, Method>, &Same<Method>};

    void* _receiver;
    MethodBytes _method{};
    const Ops* _ops;
    Engine::Weak<Engine::Trackable> _life;
    bool _tracked = false;
};

template <class R, class C, class... Params>
Callback(R&, void (C::*)(Params...)) -> Callback<std::remove_cvref_t<Params>...>;

}  // namespace Kestra::EventSystem
