#pragma once
// State classes by the names content gives them (a brain's branches, a machine's starting state),
// with a way to add a state component of a class known only at run time.
#include "engine/core/GameObject.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace Kestra::StateMachine {

class StateTypes {
public:
    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), typeid(T), [](Engine::GameObject& object) -> Engine::Component& {
            return object.AddComponent<T>();
        });
    }
    static std::optional<std::type_index> Find(std::string_view name);
    // A new component of the class on `object`, or null for a class that is not registered.
    static Engine::Component* AddTo(std::type_index type, Engine::GameObject& object);

private:
    static void Add(std::string name, std::type_index type,
                    std::function<Engine::Component&(Engine::GameObject&)> create);
};

}  // namespace Kestra::StateMachine
