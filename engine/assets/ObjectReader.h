#pragma once
// Object trees from JSON: a template file holds one object, a scene file {"roots": [...]} several.
// An object:
//   { "name": "Root", "active": true,
//     "transform": { "position": [x, y, z], "rotation": degrees, "scale": [x, y, z] },
//     "components": [ { "type": "ChoiceView", "enabled": true, "fields": { "button": "Root/Panel/Button" } } ],
//     "children": [ ...objects ] }
// Only "name" is required. Components are made through the ComponentRegistry; a reference field
// holds a path of object names from a root of the same file, resolved to that object or to the
// component of the field's class on it. The objects come back detached (outside every scene,
// never active), ready to be copied with World::Instantiate or adopted by a scene. A World must
// exist (the Host's).
#include "engine/assets/ReadResult.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

using ObjectTree = std::unique_ptr<GameObject>;

// `file` names the source in error messages.
ReadResult<ObjectTree> ReadTemplate(std::string_view json, std::string_view file);
ReadResult<std::vector<ObjectTree>> ReadScene(std::string_view json, std::string_view file);

}  // namespace Engine
