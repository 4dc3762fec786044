/*
 * Keeps one record per component class, reachable both by content name and by C++ type. Add puts
 * the same heap record into both maps, and the two Find overloads return null for what they don't
 * know. Creating the registry also hands CloneMap a function that leads back to RemapReferences,
 * so copied components get their registered references redirected.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace Engine {

namespace {
void RemapRegistered(Component& component, const CloneMap& map) {
    ComponentRegistry::Instance().RemapReferences(component, map);
}
}  // namespace

ComponentRegistry::ComponentRegistry() { CloneMap::SetComponentRemapper(&RemapRegistered); }

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

ComponentInfo& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> create) {
    auto byType = _byType.find(type);
    ComponentInfo* known = byType == _byType.end() ? nullptr : byType->second;
    // Both lookups must agree: null twice for a new class, or the same record twice for a repeated
    // one. "Player" registered again with another class finds null by type but a record by name,
    // and throws.
    if (known != Find(name))
        throw std::logic_error("component name '" + name + "' and class " + TypeName(type) +
                               " are each registered with another");
    if (known) {
        known->create = std::move(create);
        known->fields.clear();
        return *known;
    }
    // The maps hold raw pointers, which stay valid as the vector grows because each record is its
    // own allocation.
    auto& info = _infos.emplace_back(std::make_unique<ComponentInfo>(ComponentInfo{name, type, std::move(create), {}}));
    _byName[name] = info.get();
    _byType.emplace(type, info.get());
    return *info;
}

void ComponentRegistry::RemapReferences(Component& component, const CloneMap& map) const {
    // Looks up the exact class of the component; a class that isn't registered has nothing to
    // redirect here.
    const ComponentInfo* info = Find(typeid(component));
    if (!info) return;
    for (const FieldEntry& field : info->fields)
        if (field.remap) field.remap(component, map);
}

}  // namespace Engine
