#pragma once
// A host object on its way into Lua, with the ownership Lua gets of it: shared (the script keeps a
// std::shared_ptr, released when Lua collects it) or weak (a Trackable object that may be
// destroyed while a script still holds it). Lua never holds a raw pointer.
#include "engine/core/Weak.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Engine::Lua {

template <class T>
concept SharedFromThis = requires(T& object) { object.shared_from_this(); };

struct HostHandle {
    std::type_index staticType = typeid(void);
    // The class of the complete object, for polymorphic classes (a Sequence behind an Action*).
    std::type_index dynamicType = typeid(void);
    void* object = nullptr;    // as staticType
    void* identity = nullptr;  // the complete object; equal for every handle of one object
    std::shared_ptr<void> owner;
    Weak<Trackable> tracker;

    template <class T>
    static HostHandle Shared(std::shared_ptr<T> shared) {
        if (!shared) return {};
        HostHandle handle = Describe(*shared);
        handle.owner = std::move(shared);
        return handle;
    }

    // Weakly when the object is Trackable, shared when it can hand out shared_from_this.
    template <class T>
    static HostHandle Of(T& object) {
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<Trackable, Plain>) {
            HostHandle handle = Describe(object);
            handle.tracker = Weak<Trackable>(const_cast<Plain*>(&object));
            return handle;
        } else if constexpr (SharedFromThis<Plain>) {
            Plain& plain = const_cast<Plain&>(object);
            return Shared(std::shared_ptr<Plain>(plain.shared_from_this(), &plain));
        } else {
            static_assert(std::is_base_of_v<Trackable, Plain>,
                          "Lua can hold a host object only weakly (derive it from Engine::Trackable), "
                          "shared (std::shared_ptr or enable_shared_from_this) or as a copy (by value)");
        }
    }

private:
    template <class T>
    static HostHandle Describe(T& object) {
        using Plain = std::remove_cv_t<T>;
        HostHandle handle;
        handle.staticType = typeid(Plain);
        handle.object = const_cast<Plain*>(&object);
        if constexpr (std::is_polymorphic_v<Plain>) {
            handle.dynamicType = typeid(object);
            handle.identity = const_cast<void*>(dynamic_cast<const void*>(&object));
        } else {
            handle.dynamicType = handle.staticType;
            handle.identity = handle.object;
        }
        return handle;
    }
};

}  // namespace Engine::Lua
