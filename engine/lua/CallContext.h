#pragma once
// One call from a script into a host function, as bound code sees it: the arguments by position
// (1 is the first after `self`) and the results it returns. A wrong argument is an Error naming the
// operation, the position, the expected and the given type.
#include "engine/lua/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>

struct lua_State;

namespace Engine::Lua {

namespace detail {
struct Binding;
}

// The longest string a host function takes from a script (ids, names, texts).
inline constexpr size_t kMaxStringArgument = 16 * 1024;

class CallContext {
public:
    // The arguments are the values up to `top`; above it may be a spare userdata for a host
    // object result (at `top` + 1 when `spare`).
    CallContext(lua_State* L, detail::StateData& state, const detail::Binding& binding, int top, bool spare);
    CallContext(const CallContext&) = delete;
    CallContext& operator=(const CallContext&) = delete;

    // Arguments given, `self` not counted.
    int Count() const { return _count; }
    // An absent argument reads as nil.
    Value::Kind KindAt(int position) const;
    bool IsNil(int position) const { return KindAt(position) == Value::Kind::Nil; }
    // True when the argument is a host object that converts to `type`.
    bool IsHost(int position, std::type_index type) const;

    bool BooleanAt(int position) const;
    int64_t IntegerAt(int position, int64_t min, int64_t max) const;
    double NumberAt(int position) const;
    // Valid during the call. At most kMaxStringArgument bytes: the host copies what it reads.
    std::string_view StringAt(int position) const;
    Table TableAt(int position) const;
    Function FunctionAt(int position) const;
    Value ValueAt(int position) const;
    // The host object as a pointer to `type`.
    void* HostAt(int position, std::type_index type) const;
    // Shared ownership of a host object that Lua holds shared.
    std::shared_ptr<void> SharedAt(int position, std::type_index type) const;
    // The object a method is called on, as a pointer to `type`.
    void* Self(std::type_index type) const;

    void ReturnNil();
    void ReturnBoolean(bool value);
    void ReturnInteger(int64_t value);
    void ReturnNumber(double value);
    void ReturnString(std::string_view value);
    void ReturnValue(const Value& value);
    void ReturnHost(HostHandle object);
    int Results() const { return _results; }

private:
    int IndexOf(int position) const { return _first + position - 1; }
    [[noreturn]] void Fail(int position, std::string_view problem) const;
    [[noreturn]] void Mismatch(int position, std::string_view expected) const;
    void* Convert(int index, std::type_index type, bool self) const;
    // Room for one result and the work of pushing it.
    void ReserveResult(int slots = 1);
    // Pushes a userdata for a new host object: the spare one if still unused.
    void PushNewUserdata();

    lua_State* _lua;
    detail::StateData& _state;
    const detail::Binding& _binding;
    int _first;
    int _count;
    int _spare;  // stack index of the unused spare userdata, or 0
    int _results = 0;
    // Bytes of the strings read, which a host object made by this call may hold copies of.
    mutable size_t _stringBytes = 0;
};

}  // namespace Engine::Lua
