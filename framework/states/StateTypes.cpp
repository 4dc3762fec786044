/*
 * Keeps one process-wide list tying a state class to its content name and to a function that adds
 * it to an object. Content is resolved in two steps: Find turns a name into a type, and AddTo
 * turns a type into a component.
 */
#include "framework/states/StateTypes.h"

#include <vector>

namespace Kestra::StateMachine {
namespace {

struct Entry {
    std::string name;
    std::type_index type;
    std::function<Engine::Component&(Engine::GameObject&)> create;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void StateTypes::Add(std::string name, std::type_index type,
                     std::function<Engine::Component&(Engine::GameObject&)> create) {
    // The first entry matching by name or type is overwritten, so registering a class again under
    // a new name drops its old one.
    for (Entry& entry : Entries())
        if (entry.name == name || entry.type == type) {
            entry = {std::move(name), type, std::move(create)};
            return;
        }
    Entries().push_back({std::move(name), type, std::move(create)});
}

std::optional<std::type_index> StateTypes::Find(std::string_view name) {
    for (const Entry& entry : Entries())
        if (entry.name == name) return entry.type;
    return std::nullopt;
}

Engine::Component* StateTypes::AddTo(std::type_index type, Engine::GameObject& object) {
    for (const Entry& entry : Entries())
        if (entry.type == type) return &entry.create(object);
    return nullptr;
}

}  // namespace Kestra::StateMachine
