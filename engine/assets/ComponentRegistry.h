#pragma once
// Component classes by the names content uses for them. Each class registers once, before content
// that uses it is read:
//   ComponentType<ChoiceView>("ChoiceView")
//       .Field("columns", &ChoiceView::columns)
//       .Ref("button", &ChoiceView::button);     // Weak<Button>: a path inside the file
//   ComponentType<Player>("Player")
//       .AssetRef<SkeletonDataAsset>("skeleton", &Player::address, &Player::Bind);  // a catalogue address
// Reference fields registered here follow tree copies (World::Instantiate) on their own; the class
// needs no RemapReferences for them.
#include "engine/assets/FieldSet.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

struct ComponentInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    FieldSet fields;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    const ComponentInfo* Find(std::string_view name) const;
    const ComponentInfo* Find(std::type_index type) const;

    // Registers a class, or starts its registration afresh (its fields are listed again). One name
    // for one class: anything else is a programming fault.
    ComponentInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);

    // Redirects the registered reference fields of a copied component into the copy.
    void RemapReferences(Component& component, const CloneMap& map) const;

private:
    ComponentRegistry();

    std::vector<std::unique_ptr<ComponentInfo>> _infos;
    std::unordered_map<std::string, ComponentInfo*> _byName;
    std::unordered_map<std::type_index, ComponentInfo*> _byType;
};

template <class T>
class ComponentType : public FieldsBuilder<T, ComponentType<T>> {
public:
    explicit ComponentType(std::string name)
        : ComponentType(
              ComponentRegistry::Instance().Add(std::move(name), typeid(T), [] { return std::make_unique<T>(); })) {}

    // A reference (Weak<GameObject>, Weak<SomeComponent>, or a list of them) by path in the file.
    template <class V>
        requires HasReferences<V>
    ComponentType& Ref(std::string key, V T::*member) {
        FieldEntry& entry =
            this->Add(std::move(key), [member](FieldReader& reader, T& object) { ReadField(reader, object.*member); });
        entry.remap = [member](Trackable& object, const CloneMap& map) {
            RemapField(map, static_cast<T&>(object).*member);
        };
        return *this;
    }

    // A catalogue address of an asset of class A. The catalogue loads a template's assets named so
    // before the template's own load completes and passes each to `bind` on the template's
    // component, which returns why it cannot use it, or "". The template keeps them in memory.
    template <class A>
        requires std::is_base_of_v<Asset, A>
    ComponentType& AssetRef(std::string key, std::string T::*address, std::function<std::string(T&, A&)> bind) {
        FieldEntry& entry = this->Add(
            std::move(key), [address](FieldReader& reader, T& object) { ReadField(reader, object.*address); });
        entry.assetType = &AssetType::Of<A>();
        entry.assetAddress = [address](const Trackable& object) -> const std::string& {
            return static_cast<const T&>(object).*address;
        };
        entry.bindAsset = [bind = std::move(bind)](Trackable& object, Asset& asset) {
            return bind(static_cast<T&>(object), dynamic_cast<A&>(asset));
        };
        return *this;
    }

private:
    static_assert(std::is_base_of_v<Component, T>);
    explicit ComponentType(ComponentInfo& info) : FieldsBuilder<T, ComponentType<T>>(info.fields) {}
};

}  // namespace Engine
