#include "engine/lua/Registry.h"

#include "engine/lua/ScriptPlace.h"
#include "engine/lua/State.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace Engine::Lua::detail {
namespace {

// In a class metatable, the slot of its ClassInfo: an array slot, the fastest lookup Lua has.
// Only the binding makes full userdata, so any userdata's metatable is a class metatable.
constexpr int kClassSlot = 1;
// Light-userdata key, in the registry, of the table from object identities to their userdata.
const char kObjectsKey = 0;

[[noreturn]] void ThrowArity(const Binding& binding, int given) {
    std::string counts;
    for (auto& overload : binding.overloads) {
        const int min = overload->MinArity(), max = overload->MaxArity();
        if (!counts.empty()) counts += " or ";
        counts += min == max ? std::to_string(min) : fmt::format("{0} to {1}", min, max);
    }
    throw Error(fmt::format("wrong number of arguments to '{0}' (expected {1}, got {2})", binding.name, counts, given));
}

// Runs a binding for Lua: the C++ part inside the guard, the error raised after it. A host object
// result gets its userdata here, beforehand, where a memory error skips no C++ destructor.
int RunBinding(lua_State* L, const Binding& binding) {
    const int top = lua_gettop(L);
    if (binding.returnsObject) {
        CollectDroppedObjects(DataOf(L), L);
        NewUserdata(L);
    }
    const int results = Guard(L, [&] {
        CallerScope caller(L);
        CallContext context(L, DataOf(L), binding, top, binding.returnsObject);
        binding.Call(context);
        return context.Results();
    });
    return results >= 0 ? results : lua_error(L);
}

// Upvalue: the Binding.
int CallBinding(lua_State* L) {
    return RunBinding(L, *static_cast<const Binding*>(lua_touserdata(L, lua_upvalueindex(1))));
}

// __index of classes with properties. Upvalues: the methods table, the properties table.
int Index(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TLIGHTUSERDATA) return 0;
    auto& property = *static_cast<const Binding*>(lua_touserdata(L, -1));
    lua_settop(L, 1);
    return RunBinding(L, property);
}

// Only the collector calls __gc, and only on userdata with our metatables.
int Collect(lua_State* L) {
    static_cast<Box*>(lua_touserdata(L, 1))->Release();
    return 0;
}

int Equal(lua_State* L) {
    const Box* a = ToBox(L, 1);
    const Box* b = ToBox(L, 2);
    const bool live = a && b && !a->Destroyed() && !b->Destroyed();
    lua_pushboolean(L, live ? a->Identity() == b->Identity() : a == b);
    return 1;
}

int RefuseWrite(lua_State* L) {
    return luaL_error(L, "cannot set '%s': the members of %s are read-only", luaL_tolstring(L, 2, nullptr),
                      ToBox(L, 1)->cls->name.c_str());
}

void SetFunction(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
}

void CreateMetatable(lua_State* L, ClassInfo& cls) {
    lua_createtable(L, 1, 8);
    lua_pushlightuserdata(L, &cls);
    lua_rawseti(L, -2, kClassSlot);
    lua_pushstring(L, cls.name.c_str());
    lua_setfield(L, -2, "__name");
    // Scripts get the class name instead of the metatable, so they cannot reach __gc.
    lua_pushstring(L, cls.name.c_str());
    lua_setfield(L, -2, "__metatable");
    SetFunction(L, "__gc", &Collect);
    SetFunction(L, "__eq", &Equal);
    SetFunction(L, "__newindex", &RefuseWrite);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    cls.methodsRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_setfield(L, -2, "__index");
    lua_newtable(L);
    cls.propertiesRef = luaL_ref(L, LUA_REGISTRYINDEX);
    cls.metatableRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

std::string Demangle(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 ? readable.get() : type.name();
}

void Binding::Add(std::unique_ptr<Overload> overload) {
    returnsObject = returnsObject || overload->ReturnsObject();
    overloads.push_back(std::move(overload));
}

void Binding::Call(CallContext& context) const {
    const int given = context.Count();
    const Overload* chosen = nullptr;
    int fitting = 0;
    for (auto& overload : overloads) {
        if (given < overload->MinArity() || given > overload->MaxArity()) continue;
        if (fitting++ == 0) chosen = overload.get();
    }
    if (!chosen) {
        // A method called with '.' instead of ':' is a wrong `self` before it is a wrong count.
        if (owner) context.Self(owner->type);
        ThrowArity(*this, given);
    }
    if (fitting > 1) {
        // Among overloads of this arity the first whose types match; when none does, the first
        // one's conversion reports what is wrong.
        for (auto& overload : overloads)
            if (given >= overload->MinArity() && given <= overload->MaxArity() && overload->Matches(context)) {
                chosen = overload.get();
                break;
            }
    }
    chosen->Invoke(context);
}

void* ClassInfo::Upcast(void* object, std::type_index to) const {
    if (to == type) return object;
    return upcasts.at(to)(object);
}

void Box::Release() noexcept {
    holder = std::shared_ptr<void>();
    object = nullptr;
}

ClassInfo& Registry::AddClass(lua_State* L, std::string name, std::type_index type, void* (*identity)(void*)) {
    if (_classes.contains(type)) throw std::logic_error("Lua class registered twice: " + name);
    auto cls = std::make_unique<ClassInfo>(std::move(name), type, identity);
    Protect(L, [&](lua_State* PL) noexcept {
        CreateMetatable(PL, *cls);
        return 0;
    });
    return *_classes.emplace(type, std::move(cls)).first->second;
}

ClassInfo* Registry::Find(std::type_index type) const {
    const char* name = type.name();
    if (_last.first == name) return _last.second;
    if (auto fast = _byNameAddress.find(name); fast != _byNameAddress.end()) {
        _last = *fast;
        return fast->second;
    }
    auto found = _classes.find(type);
    if (found == _classes.end()) return nullptr;
    _byNameAddress.emplace(name, found->second.get());
    return found->second.get();
}

ClassInfo& Registry::Get(std::type_index type) const {
    if (ClassInfo* cls = Find(type)) return *cls;
    throw std::logic_error("Lua class not registered: " + Demangle(type));
}

std::vector<const ClassInfo*> Registry::Classes() const {
    std::vector<const ClassInfo*> classes;
    for (const auto& [type, cls] : _classes) classes.push_back(cls.get());
    return classes;
}

std::string Registry::NameOf(std::type_index type) const {
    if (ClassInfo* cls = Find(type)) return cls->name;
    return Demangle(type);
}

Binding& Registry::Keep(std::unique_ptr<Binding> binding) { return *_bindings.emplace_back(std::move(binding)); }

PreparedObject Registry::Prepare(const HostHandle& handle) const {
    if (!handle.object) return {};
    if (ClassInfo* cls = Find(handle.dynamicType)) return {cls, handle.identity, handle.identity};
    if (ClassInfo* cls = Find(handle.staticType)) return {cls, handle.object, handle.identity};
    throw Error("no Lua class is registered for the C++ type " + Demangle(handle.dynamicType));
}

void OpenRegistry(lua_State* L) {
    Protect(L, [](lua_State* PL) noexcept {
        // Weak values: an object's userdata goes when scripts no longer hold it.
        lua_newtable(PL);
        lua_createtable(PL, 0, 1);
        lua_pushliteral(PL, "v");
        lua_setfield(PL, -2, "__mode");
        lua_setmetatable(PL, -2);
        lua_rawsetp(PL, LUA_REGISTRYINDEX, &kObjectsKey);
        return 0;
    });
}

Box* ToBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgeti(L, -1, kClassSlot);
    const bool ours = lua_touserdata(L, -1) != nullptr;
    lua_pop(L, 2);
    return ours ? static_cast<Box*>(lua_touserdata(L, index)) : nullptr;
}

bool PushExisting(lua_State* L, const PreparedObject& object) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectsKey);
    lua_rawgetp(L, -1, object.identity);
    // The address of a destroyed object may have been reused by a new one: check before reuse.
    const Box* cached = ToBox(L, -1);
    if (cached && cached->cls == object.cls && !cached->Destroyed()) {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 2);
    return false;
}

void NewUserdata(lua_State* L, size_t extra) { lua_newuserdata(L, sizeof(Box) + kHostObjectWeight + extra); }

void FillBox(lua_State* L, const PreparedObject& object, HostHandle handle) {
    Box::Holder holder = handle.owner ? Box::Holder(std::move(handle.owner)) : Box::Holder(std::move(handle.tracker));
    new (lua_touserdata(L, -1)) Box{object.cls, object.object, std::move(holder)};
    lua_rawgeti(L, LUA_REGISTRYINDEX, object.cls->metatableRef);
    lua_setmetatable(L, -2);
}

void Remember(lua_State* L) {
    const Box& box = *static_cast<const Box*>(lua_touserdata(L, -1));
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectsKey);
    lua_insert(L, -2);
    lua_rawsetp(L, -2, box.Identity());
    lua_pop(L, 1);
}

void PushObject(lua_State* L, const PreparedObject& object, const HostHandle& handle) {
    if (!object.cls) return lua_pushnil(L);
    if (PushExisting(L, object)) return;
    NewUserdata(L);
    FillBox(L, object, handle);
    lua_pushvalue(L, -1);
    Remember(L);
}

void PushBinding(lua_State* L, Binding& binding) {
    lua_pushlightuserdata(L, &binding);
    lua_pushcclosure(L, &CallBinding, 1);
}

void SetProperty(lua_State* L, ClassInfo& cls, std::string_view name, Binding* binding) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatableRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.methodsRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.propertiesRef);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlightuserdata(L, binding);
    lua_rawset(L, -3);
    // Methods are looked up straight in the methods table until a property needs the function.
    lua_pushcclosure(L, &Index, 2);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

}  // namespace Engine::Lua::detail
