/*
 * Lets C++ hold, read, write and call Lua values. Each live Ref owns one registry entry; an
 * operation takes the environment from Ref::State, which throws once that has closed, pushes the
 * referenced value onto the running thread and turns what Lua leaves there back into a Value.
 * Steps that may run metamethods go through Protect and calls go through CallFromHost, while
 * traversal and reading a metatable use the raw API directly. The As conversions check which
 * variant alternative is held and throw Error on a mismatch.
 */
#include "engine/lua/Value.h"

#include "engine/lua/State.h"

#include <fmt/format.h>

#include <cmath>

namespace Engine::Lua {

using detail::StackGuard;
using detail::StateData;

// ---- Ref

Ref::Ref(const Ref& other) {
    // An empty or closed source has nothing to push, but its link and id are still copied, so
    // State on the copy throws the same message as on the source.
    if (!other.Alive()) {
        _link = other._link;
        _id = other._id;
        return;
    }
    StateData& state = other.State();
    lua_State* L = state.Thread();
    StackGuard guard(L);
    // Pushing the value and referencing it again gives the copy its own id. Sharing the id would
    // make two destructors unref the same registry entry.
    detail::PushRef(state, L, other);
    *this = detail::MakeRef(state, L, -1);
}

Ref& Ref::operator=(const Ref& other) {
    // The copy is finished before the old reference is released, so a copy that throws leaves this
    // one unchanged.
    if (this != &other) *this = Ref(other);
    return *this;
}

Ref& Ref::operator=(Ref&& other) noexcept {
    // Without this test a self-move would release the entry and leave the reference empty.
    if (this != &other) {
        Release();
        _link = std::move(other._link);
        _id = std::exchange(other._id, kNone);
    }
    return *this;
}

StateData& Ref::State() const {
    // The empty case comes first, so a default or moved-from Ref is told apart from one whose
    // environment has closed.
    if (_id == kNone) throw Error("empty Lua reference");
    if (!Alive()) throw Error("the Lua environment has been closed");
    return *_link->state;
}

void Ref::Release() noexcept {
    // Once the state has closed its registry is gone too, so there is no entry to give back.
    if (!Alive()) return;
    lua_State* L = _link->state->Thread();
    // Best effort: a reference that cannot be released now (no stack, no memory) stays in the
    // registry until the state closes.
    if (lua_checkstack(L, 3)) {
        const int id = _id;
        // Release runs in destructors, so luaL_unref is called protected; on failure the error
        // value left on the stack is popped instead of thrown.
        if (detail::ProtectStatus(L, 0, 0, [id](lua_State* PL) noexcept {
                luaL_unref(PL, LUA_REGISTRYINDEX, id);
                return 0;
            }) != LUA_OK)
            lua_pop(L, 1);
    }
    _id = kNone;
}

// ---- Table

namespace {

// Pushes the table and `values` onto the running thread and runs `body` on them protected; returns
// its result when it has one.
template <class F>
Value WithTable(const Ref& table, std::initializer_list<const Value*> values, int nresults, F&& body) {
    // The body finds the table at index 1 and the values from index 2 in the order given, which is
    // why the callers below use index 1. The extra argument in the Protect count is the table.
    StateData& state = table.State();
    lua_State* L = state.Thread();
    StackGuard guard(L);
    detail::PushRef(state, L, table);
    for (const Value* value : values) detail::PushValues(state, L, std::span(value, 1));
    detail::Protect(L, static_cast<int>(values.size()) + 1, nresults, body);
    return nresults ? detail::ToValue(state, L, -1) : Value();
}

// Only strings and integers are spelled out; a boolean key, for instance, reads "(boolean)".
std::string KeyText(const Value& key) {
    switch (key.GetKind()) {
        case Value::Kind::String: return key.AsString();
        case Value::Kind::Integer: return std::to_string(key.AsInteger());
        default: return "(" + key.TypeName() + ")";
    }
}

}  // namespace

// Only the message is carried into the new Error. Reading a string field "hp" as an integer gives
// "field 'hp': integer expected, got string".
void detail::ThrowFieldError(const Value& key, const Error& error) {
    throw Error(fmt::format("field '{0}': {1}", KeyText(key), error.Message()));
}

Value Table::Get(const Value& key) const {
    return WithTable(_ref, {&key}, 1, [](lua_State* L) noexcept {
        // Replaces the key on top of the stack with the value found, which becomes the single
        // result.
        lua_gettable(L, 1);
        return 1;
    });
}

void Table::Set(const Value& key, const Value& value) {
    WithTable(_ref, {&key, &value}, 0, [](lua_State* L) noexcept {
        // Pops key and value. Lua raises an error for a nil or NaN key when it stores into the
        // table itself, and a nil value removes the field.
        lua_settable(L, 1);
        return 0;
    });
}

// Goes through Get, so a key supplied by __index counts as present.
bool Table::Contains(const Value& key) const { return !Get(key).IsNil(); }

int64_t Table::Length() const {
    const Value length = WithTable(_ref, {}, 1, [](lua_State* L) noexcept {
        lua_len(L, 1);
        return 1;
    });
    // __len may return any value, so the result's kind is checked before use.
    if (length.GetKind() != Value::Kind::Integer) throw Error("object length is not an integer");
    return length.AsInteger();
}

std::vector<std::pair<Value, Value>> Table::Entries() const {
    StateData& state = _ref.State();
    lua_State* L = state.Thread();
    StackGuard guard(L);
    detail::ReserveStack(L, 4);
    detail::PushRef(state, L, _ref);
    std::vector<std::pair<Value, Value>> entries;
    // lua_next is raw and allocates nothing while the keys come from itself.
    lua_pushnil(L);
    // Each step pops the key and pushes the next key with its value, or nothing at the end.
    // Popping only the value below leaves the key in place for the next step.
    while (lua_next(L, -2)) {
        entries.emplace_back(detail::ToValue(state, L, -2), detail::ToValue(state, L, -1));
        lua_pop(L, 1);
    }
    return entries;
}

std::optional<Table> Table::Metatable() const {
    StateData& state = _ref.State();
    lua_State* L = state.Thread();
    StackGuard guard(L);
    detail::ReserveStack(L, 2);
    detail::PushRef(state, L, _ref);
    // Nothing is pushed when there is no metatable, so there is nothing to reference.
    if (!lua_getmetatable(L, -1)) return std::nullopt;
    return Table(detail::MakeRef(state, L, -1));
}

void Table::SetMetatable(const std::optional<Table>& metatable) {
    // No metatable becomes a nil Value, which lua_setmetatable takes as removal. The C function
    // ignores a __metatable field, unlike a script's setmetatable.
    const Value value = metatable ? Value(*metatable) : Value();
    WithTable(_ref, {&value}, 0, [](lua_State* L) noexcept {
        lua_setmetatable(L, 1);
        return 0;
    });
}

// ---- Function

std::vector<Value> Function::CallWith(std::span<const Value> arguments) const {
    StateData& state = _ref.State();
    lua_State* L = state.Thread();
    StackGuard guard(L);
    detail::PushRef(state, L, _ref);
    detail::PushValues(state, L, arguments);
    const int results = detail::CallFromHost(state, L, static_cast<int>(arguments.size()));
    // The results are the topmost slots: with a top of 5 and 2 results, reading starts at index 4.
    return detail::ToValues(state, L, lua_gettop(L) - results + 1, results);
}

// ---- Value

namespace {

// Being noreturn, it can end the As functions without a return statement after it.
[[noreturn]] void Mismatch(std::string_view expected, const Value& value) {
    throw Error(fmt::format("{0} expected, got {1}", expected, value.TypeName()));
}

// Runs `read(state, L, index)` on the referenced value pushed onto the running thread.
template <class F>
auto WithPushed(const Ref& ref, F&& read) {
    StateData& state = ref.State();
    lua_State* L = state.Thread();
    StackGuard guard(L);
    detail::PushRef(state, L, ref);
    // The index passed is absolute, so it still names the value after `read` pushes more.
    return read(state, L, lua_gettop(L));
}

// The box of a host object value, checked against `type`.
const detail::Box& CheckedBox(StateData& state, lua_State* L, int index, std::type_index type) {
    // A value that is no host object yields null and is reported by its Lua type name. The class
    // is checked before destruction, so a destroyed object of the wrong class is reported as a
    // mismatch.
    const detail::Box* box = detail::ToBox(L, index);
    if (!box || !box->cls->Converts(type))
        throw Error(fmt::format("{0} expected, got {1}", state.registry.NameOf(type), detail::TypeNameAt(L, index)));
    if (box->Destroyed()) throw Error(fmt::format("the {0} has been destroyed", box->cls->name));
    return *box;
}

}  // namespace

Value::Value(HostHandle handle) {
    // A handle without an object leaves the variant at its first alternative, which is nil.
    if (handle.object) _data = std::move(handle);
}

Value Value::FromRef(Ref ref) {
    Value value;
    value._data = std::move(ref);
    return value;
}

Value::Kind Value::GetKind() const {
    // Indexed by the position in Value::Data, so the order must match the variant. The last two
    // entries are Ref and HostHandle, both objects to the caller; TypeName relies on the same
    // positions.
    constexpr Kind kinds[] = {Kind::Nil,   Kind::Boolean,  Kind::Integer, Kind::Number, Kind::String,
                              Kind::Table, Kind::Function, Kind::Object,  Kind::Object};
    return kinds[_data.index()];
}

std::string Value::TypeName() const {
    switch (_data.index()) {
        case 0: return "nil";
        case 1: return "boolean";
        case 2:
        case 3: return "number";
        case 4: return "string";
        case 5: return "table";
        case 6: return "function";
        case 7:
            // Only Lua knows this type, so asking needs a live environment and throws once it has
            // closed.
            return WithPushed(std::get<Ref>(_data), [](StateData&, lua_State* L, int index) { return detail::TypeNameAt(L, index); });
        default: return detail::Demangle(std::get<HostHandle>(_data).dynamicType);
    }
}

bool Value::AsBoolean() const {
    // No truthiness is applied: nil or a number is an error, not false or true.
    if (auto* boolean = std::get_if<bool>(&_data)) return *boolean;
    Mismatch("boolean", *this);
}

int64_t Value::AsInteger(int64_t min, int64_t max) const {
    int64_t integer = 0;
    if (auto* exact = std::get_if<int64_t>(&_data)) {
        integer = *exact;
    } else if (auto* number = std::get_if<double>(&_data)) {
        // Lua's rule: a float converts when it has an exact integer value.
        if (std::trunc(*number) != *number || *number < -0x1p63 || *number >= 0x1p63)
            throw Error("number has no integer representation");
        // The cast is defined here: NaN failed the test above because it differs from itself, and
        // infinities failed the range. 3.0 becomes 3, while 3.5 has thrown.
        integer = static_cast<int64_t>(*number);
    } else {
        Mismatch("integer", *this);
    }
    // As<T> passes the limits of T, so reading 300 as uint8_t throws "integer 300 out of range
    // 0..255".
    if (integer < min || integer > max) throw Error(fmt::format("integer {0} out of range {1}..{2}", integer, min, max));
    return integer;
}

double Value::AsNumber() const {
    // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
    if (auto* integer = std::get_if<int64_t>(&_data)) return static_cast<double>(*integer);
    if (auto* number = std::get_if<double>(&_data)) return *number;
    Mismatch("number", *this);
}

// The reference points into this Value and is valid only while it lives and keeps its string.
// Numbers are not converted to text.
const std::string& Value::AsString() const {
    if (auto* text = std::get_if<std::string>(&_data)) return *text;
    Mismatch("string", *this);
}

Table Value::AsTable() const {
    // The returned copy holds a Ref of its own, so it can outlive this Value.
    if (auto* table = std::get_if<Table>(&_data)) return *table;
    Mismatch("table", *this);
}

Function Value::AsFunction() const {
    if (auto* function = std::get_if<Function>(&_data)) return *function;
    Mismatch("function", *this);
}

void* Value::AsHost(std::type_index type) const {
    if (auto* handle = std::get_if<HostHandle>(&_data)) {
        // A handle answers only to its static and its exact dynamic type, each with its own
        // pointer; a base class between the two is a mismatch. Boxes, handled below, convert
        // through their class instead.
        if (handle->staticType == type) return handle->object;
        if (handle->dynamicType == type) return handle->identity;
        Mismatch(detail::Demangle(type), *this);
    }
    auto* ref = std::get_if<Ref>(&_data);
    if (!ref) Mismatch(detail::Demangle(type), *this);
    return WithPushed(*ref, [type](StateData& state, lua_State* L, int index) {
        const detail::Box& box = CheckedBox(state, L, index, type);
        return box.cls->Upcast(box.object, type);
    });
}

std::shared_ptr<void> Value::AsShared(std::type_index type) const {
    // Checks the type first. After it returns, the variant holds either a HostHandle or a Ref, so
    // the std::get below cannot fail.
    void* object = AsHost(type);
    if (auto* handle = std::get_if<HostHandle>(&_data)) {
        if (!handle->owner) throw Error("a weakly held object cannot be shared");
        // The aliasing constructor shares the owner's reference count while pointing at the
        // converted object.
        return std::shared_ptr<void>(handle->owner, object);
    }
    return WithPushed(std::get<Ref>(_data), [object, type](StateData& state, lua_State* L, int index) {
        const detail::Box& box = CheckedBox(state, L, index, type);
        const std::shared_ptr<void>* owner = box.Owner();
        if (!owner) throw Error(fmt::format("a {0} is held weakly and cannot be shared", box.cls->name));
        return std::shared_ptr<void>(*owner, object);
    });
}

}  // namespace Engine::Lua
