#pragma once
// Exposes host classes and functions to the scripts of one environment. Scripts call methods with
// the method syntax and read properties as fields:
//
//   Lua::Class<Sequence>(env, "Sequence")
//       .Base<Action>()                  // Action's methods; a Sequence passes where an Action is expected
//       .Method("Add", &Sequence::Add)   // seq:Add(a):Add(b)
//       .Method("Wait", [](Sequence& s, double seconds) { ... })
//       .Property("Count", &Sequence::Count);
//
// Registering a name twice adds an overload, chosen by argument count and then by argument types.
// Register a base class (with its methods) before the classes derived from it. Overload.h lists the
// parameter and result types.
#include "engine/lua/Environment.h"
#include "engine/lua/Overload.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine::Lua {

namespace detail {
void DefineClass(Environment& env, std::string name, std::type_index type, void* (*identity)(void*));

template <class T>
void* IdentityOf(void* object) {
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<void*>(static_cast<T*>(object));
    else return object;
}
void DefineBase(Environment& env, std::type_index type, std::type_index base, std::function<void*(void*)> upcast);
void DefineMethod(Environment& env, std::type_index type, std::string name, std::unique_ptr<Overload> overload);
void DefineProperty(Environment& env, std::type_index type, std::string name, std::unique_ptr<Overload> getter);
Function DefineFunction(Environment& env, std::string name, std::vector<std::unique_ptr<Overload>> overloads);
}  // namespace detail

template <class T>
class Class {
public:
    // Throws std::logic_error when T is registered already.
    Class(Environment& env, std::string name) : _env(env) {
        detail::DefineClass(env, std::move(name), typeid(T), &detail::IdentityOf<T>);
    }

    template <class B>
    Class& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
        detail::DefineBase(_env, typeid(T), typeid(B),
                           [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); });
        return *this;
    }

    // A member function, or a callable whose first parameter is the object (T& or const T&).
    template <class F>
    Class& Method(std::string name, F function) {
        detail::DefineMethod(_env, typeid(T), std::move(name), detail::MakeMethod(std::move(function)));
        return *this;
    }

    // A member function without arguments, a data member, or a callable taking only the object.
    template <class F>
    Class& Property(std::string name, F getter) {
        if constexpr (std::is_member_object_pointer_v<F>) {
            auto read = [getter](const T& object) -> decltype(auto) { return (object.*getter); };
            detail::DefineProperty(_env, typeid(T), std::move(name), detail::MakeMethod(std::move(read)));
        } else {
            detail::DefineProperty(_env, typeid(T), std::move(name), detail::MakeMethod(std::move(getter)));
        }
        return *this;
    }

private:
    Environment& _env;
};

// A Lua function that calls one of `functions` (overloads, chosen as for methods).
template <class... F>
Function MakeFunction(Environment& env, std::string name, F... functions) {
    std::vector<std::unique_ptr<Overload>> overloads;
    (overloads.push_back(detail::MakeFree(std::move(functions))), ...);
    return detail::DefineFunction(env, std::move(name), std::move(overloads));
}

}  // namespace Engine::Lua
