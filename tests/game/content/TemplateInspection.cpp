/*
 * Reads a template or scene as plain JSON and collects what its components name, without creating
 * any object. The tree is walked depth first from the root, and each component adds to one shared
 * inspection according to its type. Paths in a stage view's lists are resolved by name from the
 * root of the same tree. JSON errors end the walk and are kept as text in the result.
 */
#include "tests/game/content/TemplateInspection.h"

#include <nlohmann/json.hpp>

namespace Testing {
namespace {

using nlohmann::json;

// The object's children, or an empty list; references stay valid while the document lives.
const json& Children(const json& object) {
    // Static, so the reference returned for a childless object outlives the call.
    static const json none = json::array();
    auto it = object.find("children");
    return it != object.end() && it->is_array() ? *it : none;
}

// When siblings share a name, the first one in file order is found.
const json* FindChild(const json& object, std::string_view name) {
    for (const json& child : Children(object))
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

// The object at a path of names from the root ("Garden/Points/Gate"), or null.
const json* Resolve(const json& root, std::string_view path) {
    size_t slash = path.find('/');
    // The first part must name the root itself. For Garden/Points/Gate, Garden is compared here,
    // and the loop then looks up Points below it and Gate below that.
    if (path.substr(0, slash) != root.value("name", "")) return nullptr;
    const json* object = &root;
    while (object && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        object = FindChild(*object, path.substr(0, slash));
    }
    return object;
}

void ReadList(const json& root, const json& fields, const char* key, std::set<std::string>& names,
              std::vector<std::string>& unresolved) {
    for (const json& path : fields.value(key, json::array())) {
        const json* object = path.is_string() ? Resolve(root, path.get<std::string>()) : nullptr;
        if (object)
            names.insert(object->value("name", ""));
        else
            unresolved.push_back(path.dump());
    }
}

void Visit(const json& root, const json& object, TemplateInspection& inspection) {
    for (const json& component : object.value("components", json::array())) {
        const std::string type = component.value("type", "");
        const json fields = component.value("fields", json::object());
        inspection.componentTypes.insert(type);
        if (type == "SceneStageView") {
            ReadList(root, fields, "points", inspection.points, inspection.unresolved);
            ReadList(root, fields, "mapObjects", inspection.mapObjects, inspection.unresolved);
        }
        // A later SkeletonAnimation in the walk replaces an earlier one, so the last one visited
        // is kept.
        if (type == "SkeletonAnimation") inspection.skeleton = fields.value("skeleton", "");
        if (type == "TextLocalizer" || type == "RichTextLocalizer") inspection.localizedIds.insert(fields.value("id", ""));
    }
    for (const json& child : Children(object)) Visit(root, child, inspection);
}

}  // namespace

TemplateInspection InspectTemplate(std::string_view text) {
    TemplateInspection inspection;
    try {
        // The last two arguments make the parser throw on bad input and accept comments in the
        // file.
        const json root = json::parse(text, nullptr, true, true);
        inspection.rootName = root.value("name", "");
        Visit(root, root, inspection);
        // Each scene root is its own starting point, so the paths in its components begin with
        // that root's name and cannot reach into another root.
        for (const json& sceneRoot : root.value("roots", json::array())) Visit(sceneRoot, sceneRoot, inspection);
    } catch (const json::exception& e) {
        // What was collected before the error stays in the result, so callers should look at the
        // error first.
        inspection.error = e.what();
    }
    return inspection;
}

}  // namespace Testing
