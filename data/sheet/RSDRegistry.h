#pragma once
// The row classes that sheets name: each C++ row type is registered once, under its full class
// name (namespace included, dot-separated), with the fields that cells fill in processing order:
//
//   RSDRegistry::Register<SkinData>("Game.SkinData").Field("Id", &SkinData::Id).Field("Price", &SkinData::Price);
#include "data/sheet/RSDObject.h"
#include "data/sheet/RSDType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Kestra::Sheet {

struct RSDMember {
    std::string name;  // the column name, matched exactly
    const RSDType* type;
    // Stores a converted cell; none stores the field type's empty value.
    std::function<void(RSDObject& row, const std::optional<RSDValue>& value)> assign;
};

struct RSDRowClass {
    std::string fullName;
    std::type_index type;
    std::function<std::shared_ptr<RSDObject>()> create;
    std::vector<RSDMember> members;

    // The class name without its namespace.
    std::string_view Name() const;
};

namespace Detail {

template <class T>
void AssignValue(T& field, const std::optional<RSDValue>& value);

// One alternative of a cell's value into the field. A function template of both types, not a
// generic lambda: clang checks the branches of a lambda that do not depend on its own parameter.
template <class T, class V>
void AssignAlternative(T& field, const V& v) {
    if constexpr (IsVector<T>::value && std::is_same_v<V, std::vector<RSDValue>>) {
        field.clear();
        for (const RSDValue& element : v) {
            typename T::value_type item{};
            AssignValue(item, element);
            field.push_back(item);
        }
    } else if constexpr (std::is_enum_v<T> && std::is_same_v<V, int64_t>) {
        field = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string> && std::is_same_v<V, std::string>) {
        field = v;
    } else if constexpr (std::is_arithmetic_v<T> && std::is_arithmetic_v<V>) {
        field = static_cast<T>(v);
    } else {
        field = T{};  // the converters never pair these; keep the field empty
    }
}

template <class T>
void AssignValue(T& field, const std::optional<RSDValue>& value) {
    if (!value) {
        field = T{};
        return;
    }
    std::visit([&](const auto& v) { AssignAlternative(field, v); }, value->data);
}

}  // namespace Detail

template <class T>
class RSDRowClassBuilder {
public:
    explicit RSDRowClassBuilder(RSDRowClass& rowClass) : _rowClass(rowClass) {}

    template <class F>
    RSDRowClassBuilder& Field(std::string name, F T::*member) {
        _rowClass.members.push_back({std::move(name), &RSDTypeOf<F>(),
                                     [member](RSDObject& row, const std::optional<RSDValue>& value) {
                                         Detail::AssignValue(static_cast<T&>(row).*member, value);
                                     }});
        return *this;
    }

private:
    RSDRowClass& _rowClass;
};

class RSDRegistry {
public:
    // Registering a type again replaces its fields; one name for two types is a programming fault.
    template <class T>
    static RSDRowClassBuilder<T> Register(std::string fullName) {
        static_assert(std::is_base_of_v<RSDObject, T>, "row classes derive from RSDObject");
        static_assert(std::is_default_constructible_v<T>, "row classes need a constructor without arguments");
        return RSDRowClassBuilder<T>(Add(std::move(fullName), typeid(T), [] { return std::make_shared<T>(); }));
    }

    static const RSDRowClass* Find(std::string_view fullName);
    static const RSDRowClass* Find(std::type_index type);
    // The registered full name, or the C++ name of an unregistered type.
    static std::string NameOf(std::type_index type);

private:
    static RSDRowClass& Add(std::string fullName, std::type_index type,
                            std::function<std::shared_ptr<RSDObject>()> create);
};

}  // namespace Kestra::Sheet
