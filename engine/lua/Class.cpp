/*
 * Does the untemplated part of registering classes, members and functions. Each Define function
 * records a Binding in the registry and publishes it to Lua under protection, as the raw table
 * operations may raise errors. A class has to be defined before its bases, methods and properties,
 * which look it up by type. Inheritance is a copy made when the base is declared, so a base needs
 * its own bases and members complete by then.
 */
#include "engine/lua/Class.h"

#include "engine/lua/State.h"

#include <stdexcept>

namespace Engine::Lua::detail {
namespace {

Binding& NewBinding(Registry& registry, std::string name, Binding::Kind kind, const ClassInfo* owner = nullptr) {
    auto binding = std::make_unique<Binding>();
    binding->name = std::move(name);
    binding->kind = kind;
    binding->owner = owner;
    return registry.Keep(std::move(binding));
}

// Copies the entries of the base table that the class does not define itself. Both tables are on
// the stack. Raises: call it protected.
void Inherit(lua_State* L, int base, int own) {
    lua_pushnil(L);
    while (lua_next(L, base)) {
        lua_pushvalue(L, -2);
        // The lookup pushes its result, making the stack key, value, result. When it is nil, the
        // swaps below turn that into key, key, value; lua_rawset takes the upper two and the
        // remaining key drives lua_next. Otherwise result and value are popped, which leaves the
        // same key.
        if (lua_rawget(L, own) == LUA_TNIL) {
            lua_pop(L, 1);
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, own);
        } else {
            lua_pop(L, 2);
        }
    }
}

}  // namespace

void DefineClass(Environment& env, std::string name, std::type_index type, void* (*identity)(void*)) {
    StateData& state = env.State();
    state.registry.AddClass(state.L, std::move(name), type, identity);
}

void DefineBase(Environment& env, std::type_index type, std::type_index base, std::function<void*(void*)> upcast) {
    StateData& state = env.State();
    ClassInfo& cls = state.registry.Get(type);
    const ClassInfo& parent = state.registry.Get(base);
    // Casts to further ancestors are chained. If C derives from B and B from A, the entry for A
    // first takes C to B and then applies B's stored cast to A.
    for (const auto& [ancestor, cast] : parent.upcasts)
        cls.upcasts[ancestor] = [upcast, cast = cast](void* object) { return cast(upcast(object)); };
    // Moved only after the loop, whose lambdas each copy `upcast`.
    cls.upcasts[base] = std::move(upcast);
    Protect(state.L, [&](lua_State* L) noexcept {
        lua_rawgeti(L, LUA_REGISTRYINDEX, parent.methodsRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls.methodsRef);
        // The absolute indexes 1 and 2 rely on the two tables being alone on the stack, hence the
        // lua_settop before the properties are loaded.
        Inherit(L, 1, 2);
        lua_settop(L, 0);
        // Properties go through SetProperty, which also gives the class its __index function.
        lua_rawgeti(L, LUA_REGISTRYINDEX, parent.propertiesRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls.propertiesRef);
        lua_pushnil(L);
        while (lua_next(L, 1)) {
            lua_pushvalue(L, -2);
            if (lua_rawget(L, 2) == LUA_TNIL) {
                size_t length = 0;
                // With the nil from the lookup on top, the key sits at -3 and the base's binding
                // at -2. A property the class already has is kept.
                const char* name = lua_tolstring(L, -3, &length);
                SetProperty(L, cls, std::string_view(name, length), static_cast<Binding*>(lua_touserdata(L, -2)));
            }
            lua_pop(L, 2);
        }
        return 0;
    });
}

void DefineMethod(Environment& env, std::type_index type, std::string name, std::unique_ptr<Overload> overload) {
    StateData& state = env.State();
    ClassInfo& cls = state.registry.Get(type);
    // A reference to the map slot, so assigning the new binding below also stores it. Later
    // overloads of the name find it there and join the same binding without touching the Lua
    // table. An inherited name is not in this map, so defining it here makes a new binding that
    // replaces the copied entry.
    Binding*& binding = cls.methods[name];
    if (!binding) {
        binding = &NewBinding(state.registry, name, Binding::Kind::Method, &cls);
        Protect(state.L, [&](lua_State* L) noexcept {
            lua_rawgeti(L, LUA_REGISTRYINDEX, cls.methodsRef);
            lua_pushlstring(L, name.data(), name.size());
            PushBinding(L, *binding);
            lua_rawset(L, -3);
            return 0;
        });
    }
    binding->Add(std::move(overload));
}

void DefineProperty(Environment& env, std::type_index type, std::string name, std::unique_ptr<Overload> getter) {
    // Both checks come before any change, so a rejected property leaves the class as it was.
    if (getter->MaxArity() != 0) throw std::logic_error("a Lua property getter takes no arguments: " + name);
    StateData& state = env.State();
    ClassInfo& cls = state.registry.Get(type);
    // Looks only at the class's own properties; one copied from a base may be defined anew.
    if (cls.properties.contains(name)) throw std::logic_error("Lua property registered twice: " + name);
    Binding& binding = NewBinding(state.registry, name, Binding::Kind::Property, &cls);
    binding.Add(std::move(getter));
    cls.properties[name] = &binding;
    Protect(state.L, [&](lua_State* L) noexcept {
        SetProperty(L, cls, name, &binding);
        return 0;
    });
}

Function DefineFunction(Environment& env, std::string name, std::vector<std::unique_ptr<Overload>> overloads) {
    StateData& state = env.State();
    Binding& binding = NewBinding(state.registry, std::move(name), Binding::Kind::Function);
    for (auto& overload : overloads) binding.Add(std::move(overload));
    lua_State* L = state.Thread();
    StackGuard guard(L);
    Protect(L, 0, 1, [&](lua_State* PL) noexcept {
        PushBinding(PL, binding);
        return 1;
    });
    // The reference must be taken while the function is still on top of the stack, before the
    // guard goes out of scope.
    return Function(MakeRef(state, L, -1));
}

}  // namespace Engine::Lua::detail
