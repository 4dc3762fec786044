#pragma once
// Values shared by the host and Lua: nil, boolean, integer, number, string, table, function and
// host objects. Tables, functions and other Lua objects are held through registry references that
// keep them alive until the last C++ handle goes; using one after its environment closed is an
// Error, not a crash.
#include "engine/lua/Error.h"
#include "engine/lua/HostHandle.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace Engine::Lua {

class Value;

namespace detail {

struct StateData;

// Shared by an environment and every reference into it; cleared when the environment closes.
struct StateLink {
    StateData* state = nullptr;
};

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsShared = false;
template <class T>
inline constexpr bool kIsShared<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool kIsWeak = false;
template <class T>
inline constexpr bool kIsWeak<Weak<T>> = true;
template <class T>
struct WeakTarget;
template <class T>
struct WeakTarget<Weak<T>> {
    using type = T;
};

template <class T>
constexpr int64_t IntegerMin() {
    return std::is_signed_v<T> ? int64_t(std::numeric_limits<T>::min()) : 0;
}
template <class T>
constexpr int64_t IntegerMax() {
    return std::numeric_limits<T>::max() > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(std::numeric_limits<T>::max());
}

}  // namespace detail

// A registry reference to one Lua value.
class Ref {
public:
    Ref() = default;
    // Adopts the registry reference `id` of the state behind `link`.
    Ref(std::shared_ptr<detail::StateLink> link, int id) : _link(std::move(link)), _id(id) {}
    ~Ref() { Release(); }
    Ref(const Ref& other);
    Ref& operator=(const Ref& other);
    Ref(Ref&& other) noexcept : _link(std::move(other._link)), _id(std::exchange(other._id, kNone)) {}
    Ref& operator=(Ref&& other) noexcept;

    // False when empty or when its environment has closed.
    bool Alive() const { return _id != kNone && _link && _link->state; }
    // The state the value lives in; throws Error when the environment has closed.
    detail::StateData& State() const;
    int Id() const { return _id; }

private:
    static constexpr int kNone = -2;
    void Release() noexcept;

    std::shared_ptr<detail::StateLink> _link;
    int _id = kNone;
};

class Table {
public:
    explicit Table(Ref ref) : _ref(std::move(ref)) {}

    // Reads and writes honour metamethods (__index, __newindex), as a script's t[k] does.
    Value Get(const Value& key) const;
    template <class T>
    T Get(const Value& key) const;
    void Set(const Value& key, const Value& value);
    bool Contains(const Value& key) const;
    // The # operator (honours __len).
    int64_t Length() const;
    // Every key and value, in Lua's traversal order, without metamethods.
    std::vector<std::pair<Value, Value>> Entries() const;
    std::optional<Table> Metatable() const;
    // None removes the metatable.
    void SetMetatable(const std::optional<Table>& metatable);

    const Ref& GetRef() const { return _ref; }

private:
    Ref _ref;
};

class Function {
public:
    explicit Function(Ref ref) : _ref(std::move(ref)) {}

    // Calls the function; a Lua error becomes an Error carrying chunk, line and traceback.
    template <class... Args>
    std::vector<Value> Call(Args&&... args) const;
    std::vector<Value> CallWith(std::span<const Value> arguments) const;

    const Ref& GetRef() const { return _ref; }

private:
    Ref _ref;
};

class Value {
public:
    enum class Kind { Nil, Boolean, Integer, Number, String, Table, Function, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool boolean) : _data(boolean) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T integer) : _data(static_cast<int64_t>(integer)) {}
    template <std::floating_point T>
    Value(T number) : _data(static_cast<double>(number)) {}
    Value(const char* text) : _data(std::string(text)) {}
    Value(std::string_view text) : _data(std::string(text)) {}
    Value(std::string text) : _data(std::move(text)) {}
    Value(Table table) : _data(std::move(table)) {}
    Value(Function function) : _data(std::move(function)) {}
    // A host object; an empty handle is nil.
    Value(HostHandle handle);
    template <class T>
    Value(std::shared_ptr<T> object) : Value(HostHandle::Shared(std::move(object))) {}
    template <class T>
        requires std::is_class_v<T>
    Value(T* object) : Value(object ? HostHandle::Of(*object) : HostHandle{}) {}
    template <class T>
    Value(const Weak<T>& object) : Value(object.Get()) {}
    // Any other Lua value (a userdata, a coroutine), held by reference.
    static Value FromRef(Ref ref);

    Kind GetKind() const;
    bool IsNil() const { return std::holds_alternative<std::monostate>(_data); }
    // The Lua type name ("nil", "number", ...), or the class of a host object.
    std::string TypeName() const;

    // Converts to T; a value of another type is an Error ("integer expected, got string").
    template <class T>
    T As() const;

    bool AsBoolean() const;
    int64_t AsInteger(int64_t min = INT64_MIN, int64_t max = INT64_MAX) const;
    double AsNumber() const;
    const std::string& AsString() const;
    Table AsTable() const;
    Function AsFunction() const;
    // The host object as a pointer to `type`; an Error when it is another class or was destroyed.
    void* AsHost(std::type_index type) const;
    std::shared_ptr<void> AsShared(std::type_index type) const;

    using Data = std::variant<std::monostate, bool, int64_t, double, std::string, Table, Function, Ref, HostHandle>;
    const Data& GetData() const { return _data; }

private:
    Data _data;
};

template <class T>
T Value::As() const {
    if constexpr (std::same_as<T, Value>) {
        return *this;
    } else if constexpr (detail::kIsOptional<T>) {
        if (IsNil()) return std::nullopt;
        return As<typename T::value_type>();
    } else if constexpr (std::same_as<T, bool>) {
        return AsBoolean();
    } else if constexpr (std::integral<T>) {
        return static_cast<T>(AsInteger(detail::IntegerMin<T>(), detail::IntegerMax<T>()));
    } else if constexpr (std::floating_point<T>) {
        return static_cast<T>(AsNumber());
    } else if constexpr (std::same_as<T, std::string>) {
        return AsString();
    } else if constexpr (std::same_as<T, Table>) {
        return AsTable();
    } else if constexpr (std::same_as<T, Function>) {
        return AsFunction();
    } else if constexpr (std::is_pointer_v<T>) {
        using Plain = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (IsNil()) return nullptr;
        return static_cast<T>(AsHost(typeid(Plain)));
    } else if constexpr (detail::kIsShared<T>) {
        using Plain = std::remove_cv_t<typename T::element_type>;
        return std::static_pointer_cast<typename T::element_type>(AsShared(typeid(Plain)));
    } else {
        static_assert(std::is_pointer_v<T>, "no conversion from a Lua value to this type");
    }
}

namespace detail {
// The conversion error `error` of the field `key`, naming the field.
[[noreturn]] void ThrowFieldError(const Value& key, const Error& error);
}  // namespace detail

template <class T>
T Table::Get(const Value& key) const {
    Value value = Get(key);
    try {
        return value.As<T>();
    } catch (const Error& error) {
        detail::ThrowFieldError(key, error);
    }
}

template <class... Args>
std::vector<Value> Function::Call(Args&&... args) const {
    std::array<Value, sizeof...(Args)> values{Value(std::forward<Args>(args))...};
    return CallWith(values);
}

}  // namespace Engine::Lua
