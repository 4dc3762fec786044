#pragma once
// The simple singletons: a plain object made on first use, and a scene component found on first
// use. Also the check that a CRTP base was given its own class.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"
#include "framework/services/TypeName.h"

#include <fmt/core.h>

#include <stdexcept>
#include <typeinfo>

namespace Kestra::Util {

// class Settings : public Singleton<Settings> { friend Singleton<Settings>; Settings() = default; ... };
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};

// A component reached through the first live T, looked up while there is none; duplicates are
// left alone and nothing survives a scene load.
template <class T>
class LookupSingleton : public Engine::ComponentOf<T> {
public:
    static T* Instance() {
        static Engine::Weak<T> instance;
        if (!instance) instance = Engine::World::Current().FindFirst<T>();
        return instance.Get();
    }
};

class CRTPChecker {
public:
    // Throws when `instance` is not a T: the class derived from a CRTP base that names another.
    template <class T, class Object>
    static void Check(const Object& instance) {
        if (dynamic_cast<const T*>(&instance)) return;
        throw std::logic_error(fmt::format("Type {0} must recur itself but recurred {1}", ClassName(typeid(instance)),
                                           ClassName(typeid(T))));
    }
};

}  // namespace Kestra::Util
