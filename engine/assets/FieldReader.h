#pragma once
// The small reflection under templates, scenes and data assets: a class lists its fields once by
// name and member pointer, and content is read into them through a FieldReader (implemented over
// JSON in the .cpp files, so no JSON header reaches the classes that register fields).
#include "engine/assets/AssetType.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Reads one value of content. A value of the wrong kind ends the whole read through Fail, with a
// message that names where it happened.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    virtual void Read(bool& value) = 0;
    virtual void Read(int64_t& value) = 0;
    virtual void Read(double& value) = 0;
    virtual void Read(std::string& value) = 0;
    virtual void Read(Vec2& value) = 0;
    virtual void Read(Vec3& value) = 0;
    virtual void Read(Color& value) = 0;
    // A list: `resize` gets the element count, then `element` runs once per element.
    virtual void ReadList(const std::function<void(size_t count)>& resize,
                          const std::function<void(size_t index, FieldReader& element)>& element) = 0;
    // A reference by path inside the file, bound once the whole file has been read: `bind` gets
    // the object at the path and returns false when it lacks what the field needs (`target` names
    // that in the error). A null value leaves the reference empty.
    virtual void ReadReference(std::string_view target, std::function<bool(GameObject&)> bind) = 0;
    [[noreturn]] virtual void Fail(std::string_view message) = 0;
};

// The names of an enum's values as content spells them.
template <class E>
using EnumNames = std::vector<std::pair<std::string, E>>;

namespace detail {

template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {
    using Element = V;
};
template <class V>
struct IsWeak : std::false_type {};
template <class U>
struct IsWeak<Weak<U>> : std::true_type {
    using Target = U;
};

}  // namespace detail

// Whether a field type holds references to objects (which tree copies must redirect).
template <class V>
constexpr bool HasReferences = [] {
    if constexpr (detail::IsWeak<V>::value)
        return true;
    else if constexpr (detail::IsVector<V>::value)
        return HasReferences<typename detail::IsVector<V>::Element>;
    else
        return false;
}();

template <class V>
void ReadField(FieldReader& reader, V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        reader.Read(value);
    } else if constexpr (std::is_integral_v<V>) {
        int64_t number = 0;
        reader.Read(number);
        if (!std::in_range<V>(number)) reader.Fail("the number " + std::to_string(number) + " is out of range");
        value = static_cast<V>(number);
    } else if constexpr (std::is_floating_point_v<V>) {
        double number = 0;
        reader.Read(number);
        value = static_cast<V>(number);
    } else if constexpr (detail::IsVector<V>::value) {
        reader.ReadList([&](size_t count) { value.assign(count, {}); },
                        [&](size_t index, FieldReader& element) { ReadField(element, value[index]); });
    } else if constexpr (detail::IsWeak<V>::value) {
        using U = typename detail::IsWeak<V>::Target;
        // The element stays where it is until the file is bound: lists are sized before reading.
        reader.ReadReference(AssetType::Of<U>().name, [&value](GameObject& object) {
            if constexpr (std::is_same_v<U, GameObject>) {
                value = &object;
            } else {
                U* component = object.GetComponent<U>();
                if (!component) return false;
                value = component;
            }
            return true;
        });
    } else {
        static_assert(!std::is_enum_v<V>, "an enum field needs the names of its values");
        reader.Read(value);  // string, Vec2, Vec3, Color
    }
}

template <class E>
void ReadEnumField(FieldReader& reader, E& value, const EnumNames<E>& names) {
    std::string text;
    reader.Read(text);
    for (const auto& [name, named] : names)
        if (name == text) {
            value = named;
            return;
        }
    std::string known;
    for (const auto& entry : names) known += (known.empty() ? "" : ", ") + entry.first;
    reader.Fail("unknown value '" + text + "' (expected one of: " + known + ")");
}

template <class V>
void RemapField(const CloneMap& map, V& value) {
    if constexpr (detail::IsWeak<V>::value)
        map.Remap(value);
    else if constexpr (detail::IsVector<V>::value)
        for (auto& element : value) RemapField(map, element);
}

}  // namespace Engine
