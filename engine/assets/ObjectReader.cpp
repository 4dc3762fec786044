/*
 * Builds detached GameObject trees from JSON text in two passes. The first walks each object depth
 * first, creating its components and children and filling in their fields, while references
 * between objects are only queued. The second runs once every root of the document exists: it
 * resolves each queued path and hands the object found to the reference's binder. Problems are
 * thrown as ContentError, which drops the trees built so far, and become a failed ReadResult in
 * the two public functions.
 */
#include "engine/assets/ObjectReader.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonContent.h"
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

namespace Engine {
using nlohmann::json;

namespace {

// Optional keys are looked up by name and skipped when absent, so without this check a misspelt
// key would leave the default in place with no message. Callers make sure first that `node` is an
// object.
void RefuseUnknownKeys(const json& node, std::initializer_list<std::string_view> known, const std::string& where) {
    for (const auto& [key, value] : node.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw ContentError(where + ": unknown key '" + key + "'");
}

// Null means the key is absent. A key written with a JSON null still gives a pointer, so its value
// goes on to the reader. The pointer leads into `node` and is good only as long as that is.
const json* Member(const json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

// V picks the ReadField overload that fills the result, so one helper serves names, flags, angles
// and vectors.
template <class V>
V ReadValue(const json& value, const std::string& where) {
    V result{};
    ReadJsonValue(value, where, [&](FieldReader& reader) { ReadField(reader, result); });
    return result;
}

// Reads the objects of one file, then binds the references between them.
class TreeReader {
public:
    ObjectTree ReadRoot(const json& node) {
        if (!node.is_object()) ThrowWrongKind("the file", "an object", node);
        ObjectTree root = GameObject::CreateDetached(NameOf(node, ""));
        ReadObject(node, *root, root->Name());
        return root;
    }

    // Needs the complete list of roots, as a reference may point forward in its own tree or into a
    // later root. The first reference that cannot be bound ends the whole read.
    void Bind(const std::vector<ObjectTree>& roots) {
        for (PendingReference& reference : _references) {
            GameObject* object = Resolve(roots, reference.path);
            if (!object) throw ContentError(reference.where + ": no object at path '" + reference.path + "'");
            if (!reference.bind(*object))
                throw ContentError(reference.where + ": the object at '" + reference.path + "' has no " +
                                   reference.target + " component");
        }
    }

private:
    // Runs before the object exists, because both ways of creating one take the name. An empty
    // `parentPath` marks a root, which has no path to show in the error.
    static std::string NameOf(const json& node, const std::string& parentPath) {
        const json* name = Member(node, "name");
        std::string where = parentPath.empty() ? "an object" : "a child of '" + parentPath + "'";
        if (!name) throw ContentError(where + ": missing \"name\"");
        return ReadValue<std::string>(*name, where + ", \"name\"");
    }

    void ReadObject(const json& node, GameObject& object, const std::string& path) {
        std::string where = "object '" + path + "'";
        RefuseUnknownKeys(node, {"name", "active", "transform", "components", "children"}, where);
        if (const json* transform = Member(node, "transform")) ReadTransform(*transform, object, where);
        if (const json* components = Member(node, "components"))
            ForEach(*components, where + ", \"components\"", [&](const json& c) { ReadComponent(c, object, where); });
        if (const json* children = Member(node, "children"))
            ForEach(*children, where + ", \"children\"", [&](const json& c) { ReadChild(c, object, path); });
        // Applied last, when the object's own components and whole subtree have been read. Its
        // references are still unbound at this point.
        if (const json* active = Member(node, "active"))
            object.SetActive(ReadValue<bool>(*active, where + ", \"active\""));
    }

    void ReadChild(const json& node, GameObject& parent, const std::string& parentPath) {
        if (!node.is_object()) ThrowWrongKind("a child of '" + parentPath + "'", "an object", node);
        GameObject& child = parent.AddChild(NameOf(node, parentPath));
        // The path grows by one name per level, "Root" then "Root/Panel" then "Root/Panel/Button",
        // the same form that references are written in.
        ReadObject(node, child, parentPath + "/" + child.Name());
    }

    static void ReadTransform(const json& node, GameObject& object, const std::string& where) {
        std::string at = where + ", \"transform\"";
        if (!node.is_object()) ThrowWrongKind(at, "an object", node);
        RefuseUnknownKeys(node, {"position", "rotation", "scale"}, at);
        Transform& transform = object.GetTransform();
        if (const json* position = Member(node, "position"))
            transform.SetLocalPosition(ReadValue<Vec3>(*position, at + ", \"position\""));
        if (const json* rotation = Member(node, "rotation"))
            transform.SetLocalRotation(ReadValue<float>(*rotation, at + ", \"rotation\""));
        if (const json* scale = Member(node, "scale")) {
            // For [2, 3] the list size is 2, so z becomes 1 whatever the reader left there; [2, 3,
            // 4] keeps its 4.
            Vec3 value = ReadValue<Vec3>(*scale, at + ", \"scale\"");
            if (scale->size() == 2) value.z = 1;  // a flat scale leaves depth alone
            transform.SetLocalScale(value);
        }
    }

    void ReadComponent(const json& node, GameObject& object, const std::string& where) {
        if (!node.is_object()) ThrowWrongKind(where + ", a component", "an object", node);
        const json* type = Member(node, "type");
        if (!type) throw ContentError(where + ", a component: missing \"type\"");
        // The type is read ahead of the key check so that the errors after it can name the
        // component.
        std::string name = ReadValue<std::string>(*type, where + ", a component's \"type\"");
        std::string at = where + ", component '" + name + "'";
        const ComponentInfo* info = ComponentRegistry::Instance().Find(name);
        if (!info) throw ContentError(at + ": unknown component type");
        RefuseUnknownKeys(node, {"type", "enabled", "fields"}, at);
        // Attached first: setters may look at the owner (the object is inactive, so nothing starts).
        Component& component = object.Attach(info->create());
        // Reference fields are queued in _references here and stay unbound until Bind. The enabled
        // flag follows the plain fields, so the component already has its values when it is
        // switched.
        if (const json* fields = Member(node, "fields")) ReadFields(*fields, info->fields, component, at, &_references);
        if (const json* enabled = Member(node, "enabled"))
            component.SetEnabled(ReadValue<bool>(*enabled, at + ", \"enabled\""));
    }

    template <class F>
    static void ForEach(const json& list, const std::string& where, F&& read) {
        // An empty list passes and reads nothing; a JSON null is refused like any other value that
        // is not a list.
        if (!list.is_array()) ThrowWrongKind(where, "a list", list);
        for (const json& item : list) read(item);
    }

    // For "Root/Panel/Button" the part before the first slash picks the root and "Panel/Button" is
    // searched below it; "Root" alone is the root itself. When two roots share a name the first
    // one in file order is used.
    static GameObject* Resolve(const std::vector<ObjectTree>& roots, std::string_view path) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        auto root = std::find_if(roots.begin(), roots.end(), [&](const ObjectTree& r) { return r->Name() == first; });
        if (root == roots.end()) return nullptr;
        if (slash == std::string_view::npos) return root->get();
        Transform* found = (*root)->GetTransform().Find(path.substr(slash + 1));
        return found ? &found->Owner() : nullptr;
    }

    PendingReferences _references;
};

// Puts the file name in front of the message. Only ContentError is turned into a failure; any
// other exception passes through to the caller.
template <class T, class F>
ReadResult<T> Guarded(std::string_view file, F&& read) {
    try {
        return ReadResult<T>::Success(read());
    } catch (const ContentError& e) {
        return ReadResult<T>::Failure(std::string(file) + ": " + e.what());
    }
}

}  // namespace

ReadResult<ObjectTree> ReadTemplate(std::string_view text, std::string_view file) {
    return Guarded<ObjectTree>(file, [&] {
        TreeReader reader;
        std::vector<ObjectTree> roots;
        // The parsed document is a temporary that is gone after this statement, so nothing queued
        // for Bind may point into it.
        roots.push_back(reader.ReadRoot(ParseJson(text)));
        reader.Bind(roots);
        // Moved because front() is an lvalue and a unique_ptr cannot be copied. It has to follow
        // Bind, which reads the root through this vector. Only ownership moves, so the object
        // keeps its address.
        return std::move(roots.front());
    });
}

ReadResult<std::vector<ObjectTree>> ReadScene(std::string_view text, std::string_view file) {
    return Guarded<std::vector<ObjectTree>>(file, [&] {
        json document = ParseJson(text);
        if (!document.is_object()) ThrowWrongKind("the file", "an object with \"roots\"", document);
        RefuseUnknownKeys(document, {"roots"}, "the file");
        const json* roots = Member(document, "roots");
        // A missing key and a value of the wrong kind share one message. An empty list is accepted
        // and gives a scene without objects.
        if (!roots || !roots->is_array()) throw ContentError("the file: \"roots\" must be a list of objects");
        // One reader serves all roots, so their references collect in one queue and may cross from
        // one root to another.
        TreeReader reader;
        std::vector<ObjectTree> objects;
        for (const json& node : *roots) objects.push_back(reader.ReadRoot(node));
        reader.Bind(objects);
        return objects;
    });
}

}  // namespace Engine
