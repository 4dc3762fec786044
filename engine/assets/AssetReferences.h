#pragma once
// The registered asset fields (ComponentType::AssetRef) of an object tree that name an asset: what
// the catalogue loads with a template before the template's load completes.
#include "engine/assets/FieldSet.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace Engine {

struct AssetReference {
    Component* component;
    const FieldEntry* field;
    std::string address;
    std::string where;  // "object 'Root/Child', component 'Player', \"skeleton\"", for errors
};

// In tree order; fields left empty name nothing and are not listed.
std::vector<AssetReference> FindAssetReferences(GameObject& root);

}  // namespace Engine
