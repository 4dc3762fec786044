#pragma once
// The value types a sheet cell converts to, described at run time so that converters can work on
// any row field: text, bool, integers, floats, enumerations and lists of those. A field of any
// other type is a compile error.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace Kestra::Sheet {

enum class RSDKind { String, Bool, Int16, Int32, Int64, UInt16, UInt32, UInt64, Float, Double, Enum, List };

struct RSDEnumMember {
    std::string_view name;
    int64_t value;
};

// Specialize for an enumeration used in rows:
//   template <> struct RSDEnum<Color> {
//       static constexpr std::string_view Name = "Color";
//       static constexpr RSDEnumMember Members[] = {{"Red", 0}, {"Green", 1}};
//   };
template <class E>
struct RSDEnum;

struct RSDType {
    RSDKind kind{};
    std::string name{};                    // for messages: "Int32", "List<Int32>", an enumeration's name
    std::vector<RSDEnumMember> members{};  // enumerations
    const RSDType* element = nullptr;    // lists
};

// A converted cell. Integers are widened to 64 bits and floats to double; lists hold scalars.
struct RSDValue {
    std::variant<std::string, bool, int64_t, uint64_t, double, std::vector<RSDValue>> data;
};

// The cell's text as an id: enumerations by member name, other values in their usual text form.
std::string RSDText(const RSDValue& value, const RSDType& type);
// A readable name of a C++ type, for messages about unregistered classes.
std::string RSDTypeName(std::type_index type);

namespace Detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
constexpr RSDKind IntegerKind() {
    if constexpr (std::is_signed_v<T>) {
        static_assert(sizeof(T) >= 2, "8-bit integers are not a cell type");
        return sizeof(T) == 2 ? RSDKind::Int16 : sizeof(T) == 4 ? RSDKind::Int32 : RSDKind::Int64;
    } else {
        static_assert(sizeof(T) >= 2, "8-bit integers are not a cell type");
        return sizeof(T) == 2 ? RSDKind::UInt16 : sizeof(T) == 4 ? RSDKind::UInt32 : RSDKind::UInt64;
    }
}

const char* KindName(RSDKind kind);

template <class T>
RSDType MakeType();

}  // namespace Detail

template <class T>
const RSDType& RSDTypeOf() {
    static const RSDType type = Detail::MakeType<T>();
    return type;
}

template <class T>
RSDType Detail::MakeType() {
    if constexpr (std::is_same_v<T, std::string>) {
        return {RSDKind::String, KindName(RSDKind::String)};
    } else if constexpr (std::is_same_v<T, bool>) {
        return {RSDKind::Bool, KindName(RSDKind::Bool)};
    } else if constexpr (std::is_enum_v<T>) {
        return {RSDKind::Enum, std::string(RSDEnum<T>::Name),
                std::vector<RSDEnumMember>(std::begin(RSDEnum<T>::Members), std::end(RSDEnum<T>::Members))};
    } else if constexpr (std::is_integral_v<T>) {
        constexpr RSDKind kind = IntegerKind<T>();
        return {kind, KindName(kind)};
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        constexpr RSDKind kind = std::is_same_v<T, float> ? RSDKind::Float : RSDKind::Double;
        return {kind, KindName(kind)};
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        static_assert(!IsVector<E>::value, "a cell holds a flat list");
        const RSDType& element = RSDTypeOf<E>();
        return {RSDKind::List, "List<" + element.name + ">", {}, &element};
    } else {
        static_assert(sizeof(T) == 0, "no sheet cell converts to this type");
    }
}

}  // namespace Kestra::Sheet
