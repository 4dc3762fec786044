/*
 * Walks an object tree depth first, an object's own components before its children, and lists the
 * filled asset fields with the place that errors should name.
 */
#include "engine/assets/AssetReferences.h"

#include "engine/assets/ComponentRegistry.h"

namespace Engine {

namespace {

void Collect(GameObject& object, const std::string& path, std::vector<AssetReference>& found) {
    for (const std::unique_ptr<Component>& owned : object.Components()) {
        const Component& component = *owned;
        const ComponentInfo* info = ComponentRegistry::Instance().Find(typeid(component));
        // Components of unregistered classes have no field list, so they are passed over.
        if (!info) continue;
        for (const FieldEntry& field : info->fields) {
            if (!field.assetType) continue;
            const std::string& address = field.assetAddress(*owned);
            if (address.empty()) continue;
            // The component pointer leads into the tree and the field pointer into the registry's
            // data, so the list must not outlive either.
            found.push_back({owned.get(), &field, address,
                             "object '" + path + "', component '" + info->name + "', \"" + field.key + "\""});
        }
    }
    // A child "Icon" of "Root" is named "Root/Icon" in errors.
    for (const std::unique_ptr<GameObject>& child : object.Children())
        Collect(*child, path + "/" + child->Name(), found);
}

}  // namespace

std::vector<AssetReference> FindAssetReferences(GameObject& root) {
    std::vector<AssetReference> found;
    Collect(root, root.Name(), found);
    return found;
}

}  // namespace Engine
