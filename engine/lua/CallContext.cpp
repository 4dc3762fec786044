/*
 * Gives a bound host function checked access to its Lua arguments and pushes its results. Readers
 * map a position to a stack index, check the type and throw an Error on a mismatch; host objects
 * go through Convert, which also rejects destroyed ones. Each Return method pushes one value and
 * counts it in _results. The strings read are tallied as well, because that total decides how the
 * userdata for a returned host object is obtained.
 */
#include "engine/lua/CallContext.h"

#include "engine/lua/State.h"

#include <fmt/format.h>

#include <utility>

namespace Engine::Lua {

using detail::Binding;

// For a method or property, index 1 is `self` and arguments start at 2. With a top of 3, a method
// has 3 - 1 = 2 arguments and a plain function has 3. A method called with nothing at all would
// give -1, hence the clamp to 0.
CallContext::CallContext(lua_State* L, detail::StateData& state, const Binding& binding, int top, bool spare)
    : _lua(L),
      _state(state),
      _binding(binding),
      _first(binding.kind == Binding::Kind::Function ? 1 : 2),
      _count(std::max(0, top - (_first - 1))),
      _spare(spare ? top + 1 : 0) {}

Value::Kind CallContext::KindAt(int position) const {
    const int index = IndexOf(position);
    switch (lua_type(_lua, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return Value::Kind::Nil;
        case LUA_TBOOLEAN: return Value::Kind::Boolean;
        // Lua's own number subtype decides: 3 is an Integer, 3.0 a Number.
        case LUA_TNUMBER: return lua_isinteger(_lua, index) ? Value::Kind::Integer : Value::Kind::Number;
        case LUA_TSTRING: return Value::Kind::String;
        case LUA_TTABLE: return Value::Kind::Table;
        case LUA_TFUNCTION: return Value::Kind::Function;
        // What remains, such as userdata and threads, counts as an Object.
        default: return Value::Kind::Object;
    }
}

bool CallContext::IsHost(int position, std::type_index type) const {
    const detail::Box* box = detail::ToBox(_lua, IndexOf(position));
    return box && box->cls->Converts(type);
}

void CallContext::Fail(int position, std::string_view problem) const {
    throw Error(fmt::format("bad argument #{0} to '{1}' ({2})", position, _binding.name, problem));
}

void CallContext::Mismatch(int position, std::string_view expected) const {
    Fail(position, fmt::format("{0} expected, got {1}", expected, detail::TypeNameAt(_lua, IndexOf(position))));
}

bool CallContext::BooleanAt(int position) const {
    if (lua_type(_lua, IndexOf(position)) != LUA_TBOOLEAN) Mismatch(position, "boolean");
    return lua_toboolean(_lua, IndexOf(position));
}

int64_t CallContext::IntegerAt(int position, int64_t min, int64_t max) const {
    const int index = IndexOf(position);
    // Checked first because lua_tointegerx would also accept a string such as "10".
    if (lua_type(_lua, index) != LUA_TNUMBER) Mismatch(position, "integer");
    int exact = 0;
    const lua_Integer value = lua_tointegerx(_lua, index, &exact);
    // A float with an integral value passes, so 3.0 reads as 3, while 3.5 fails here. The range
    // checked next includes both ends.
    if (!exact) Fail(position, "number has no integer representation");
    if (value < min || value > max) Fail(position, fmt::format("integer {0} out of range {1}..{2}", value, min, max));
    return value;
}

double CallContext::NumberAt(int position) const {
    if (lua_type(_lua, IndexOf(position)) != LUA_TNUMBER) Mismatch(position, "number");
    return lua_tonumber(_lua, IndexOf(position));
}

std::string_view CallContext::StringAt(int position) const {
    // Besides refusing other types, this keeps lua_tolstring from converting a number on the stack
    // in place.
    if (lua_type(_lua, IndexOf(position)) != LUA_TSTRING) Mismatch(position, "string");
    size_t length = 0;
    const char* text = lua_tolstring(_lua, IndexOf(position), &length);
    if (length > kMaxStringArgument)
        Fail(position, fmt::format("a string of {0} bytes is longer than the limit of {1}", length, kMaxStringArgument));
    // Added on each read, so a string that is read twice counts twice. PushNewUserdata uses the
    // sum.
    _stringBytes += length;
    return {text, length};
}

Table CallContext::TableAt(int position) const {
    if (lua_type(_lua, IndexOf(position)) != LUA_TTABLE) Mismatch(position, "table");
    return Table(detail::MakeRef(_state, _lua, IndexOf(position)));
}

Function CallContext::FunctionAt(int position) const {
    if (lua_type(_lua, IndexOf(position)) != LUA_TFUNCTION) Mismatch(position, "function");
    return Function(detail::MakeRef(_state, _lua, IndexOf(position)));
}

Value CallContext::ValueAt(int position) const {
    // Strings take the way through StringAt so that the length limit and the byte tally apply to
    // them too.
    if (KindAt(position) == Value::Kind::String) return Value(std::string(StringAt(position)));
    return detail::ToValue(_state, _lua, IndexOf(position));
}

void* CallContext::HostAt(int position, std::type_index type) const {
    return Convert(IndexOf(position), type, false);
}

std::shared_ptr<void> CallContext::SharedAt(int position, std::type_index type) const {
    // Convert throws unless the value is a live host object of a fitting class, which is why the
    // box can be dereferenced on the next line without a check.
    void* object = Convert(IndexOf(position), type, false);
    const detail::Box& box = *detail::ToBox(_lua, IndexOf(position));
    const std::shared_ptr<void>* owner = box.Owner();
    if (!owner) Fail(position, fmt::format("a {0} is held weakly and cannot be shared", box.cls->name));
    // The aliasing constructor shares the owner's reference count but points at the converted
    // address, which may differ from the owner's when `type` is a base class.
    return std::shared_ptr<void>(*owner, object);
}

void* CallContext::Self(std::type_index type) const { return Convert(1, type, true); }

// Reads the host object at `index` as `type`, with the error of an argument or of `self`.
void* CallContext::Convert(int index, std::type_index type, bool self) const {
    const detail::Box* box = detail::ToBox(_lua, index);
    const bool property = _binding.kind == Binding::Kind::Property;
    if (!box || !box->cls->Converts(type)) {
        const std::string expected = _state.registry.NameOf(type);
        // Turns a stack index back into a position, the reverse of IndexOf: for a method, index 3
        // gives 3 - 2 + 1 = 2. Mismatch and Fail do not return.
        if (!self) Mismatch(index - _first + 1, expected);
        throw Error(fmt::format("{0} '{1}' on bad self ({2} expected, got {3}; call methods with ':')",
                                property ? "reading" : "calling", _binding.name, expected, detail::TypeNameAt(_lua, index)));
    }
    // Tested after the type, so a wrong object is reported as a mismatch even if it has been
    // destroyed too.
    if (box->Destroyed()) {
        const std::string problem = fmt::format("the {0} has been destroyed", box->cls->name);
        if (!self) Fail(index - _first + 1, problem);
        throw Error(fmt::format("cannot {0} '{1}': {2}", property ? "read" : "call", _binding.name, problem));
    }
    return box->cls->Upcast(box->object, type);
}

void CallContext::ReserveResult(int slots) {
    // Lua gives a C function LUA_MINSTACK (20) free slots, enough for the first result.
    if (_results > 0) detail::ReserveStack(_lua, slots);
    ++_results;
}

void CallContext::ReturnNil() {
    ReserveResult();
    lua_pushnil(_lua);
}

void CallContext::ReturnBoolean(bool value) {
    ReserveResult();
    lua_pushboolean(_lua, value);
}

void CallContext::ReturnInteger(int64_t value) {
    ReserveResult();
    lua_pushinteger(_lua, value);
}

void CallContext::ReturnNumber(double value) {
    ReserveResult();
    lua_pushnumber(_lua, value);
}

void CallContext::ReturnString(std::string_view value) {
    // Creating a string allocates, so Lua may raise an error here, unlike with the plain pushes
    // above. The result is counted only once the push has succeeded.
    detail::Protect(_lua, 0, 1, [value](lua_State* L) noexcept {
        lua_pushlstring(L, value.data(), value.size());
        return 1;
    });
    ++_results;
}

void CallContext::ReturnValue(const Value& value) {
    detail::PushValues(_state, _lua, std::span(&value, 1));
    ++_results;
}

void CallContext::ReturnHost(HostHandle object) {
    const detail::PreparedObject prepared = _state.registry.Prepare(object);
    // An object for which no class was found is returned as nil. ReturnNil does its own reserving
    // and counting, so this must leave before ReserveResult or the result would count twice.
    if (!prepared.cls) return ReturnNil();
    ReserveResult(4);
    // An object whose only owner is `object` cannot have a userdata yet.
    const bool fresh = object.owner && object.owner.use_count() == 1;
    // An existing userdata for the object serves as the result, already counted above. A fresh
    // object skips this search, and the registration below as well.
    if (!fresh && detail::PushExisting(_lua, prepared)) return;
    PushNewUserdata();
    detail::FillBox(_lua, prepared, std::move(object));
    if (!fresh) {
        // Remember runs on a copy because the protected call consumes its one argument; the
        // original stays on the stack as the result.
        lua_pushvalue(_lua, -1);
        detail::Protect(_lua, 1, 0, [](lua_State* L) noexcept {
            detail::Remember(L);
            return 0;
        });
    }
}

void CallContext::PushNewUserdata() {
    // The spare is used only if no string was read, since it was made without room for string
    // bytes being declared. The exchange sets _spare to 0, so a second host result gets a userdata
    // of its own.
    if (_spare && _stringBytes == 0) {
        lua_pushvalue(_lua, std::exchange(_spare, 0));
        return;
    }
    detail::Protect(_lua, 0, 1, [extra = _stringBytes](lua_State* L) noexcept {
        detail::NewUserdata(L, extra);
        return 1;
    });
}

}  // namespace Engine::Lua
