#pragma once
// The C++ type a caller asks the catalogue (or a cache) for, as a runtime value: loads and caches
// are not templates underneath, and a template entry is asked for as its root GameObject.
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Engine {

// A readable class name ("Engine::TextAsset") for log lines and errors.
std::string TypeName(std::type_index type);

struct AssetType {
    std::type_index type;
    std::string name;
    // What a loaded asset offers as this type, or null when it is not one.
    Trackable* (*view)(Asset& asset);
    // Whether an object (of any class) is one of this type.
    bool (*isA)(const Trackable& object);

    template <class T>
    static const AssetType& Of() {
        static_assert(std::is_base_of_v<Trackable, T>, "assets are engine objects");
        static const AssetType type{typeid(T), TypeName(typeid(T)), &View<T>, &IsA<T>};
        return type;
    }

private:
    template <class T>
    static Trackable* View(Asset& asset) {
        if constexpr (std::is_same_v<T, GameObject>) {
            auto* templateAsset = dynamic_cast<TemplateAsset*>(&asset);
            return templateAsset ? &templateAsset->Root() : nullptr;
        } else if constexpr (std::is_base_of_v<Asset, T> || std::is_base_of_v<T, Asset>) {
            return dynamic_cast<T*>(&asset);
        } else {
            return nullptr;
        }
    }
    template <class T>
    static bool IsA(const Trackable& object) {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
};

}  // namespace Engine
