#pragma once
// Binding internals: the host classes and functions registered with one state, the userdata that
// holds a host object, and the C functions Lua calls for them.
#include "engine/lua/HostHandle.h"
#include "engine/lua/Overload.h"

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine::Lua::detail {

struct ClassInfo;

// One name scripts call: a free function, a method or a readable property, with its overloads.
struct Binding {
    enum class Kind { Function, Method, Property };

    std::string name;
    Kind kind = Kind::Function;
    const ClassInfo* owner = nullptr;  // the class of a method or property
    std::vector<std::unique_ptr<Overload>> overloads;

    // Chooses the overload by argument count, then by argument types, and runs it.
    void Call(CallContext& context) const;
};

struct ClassInfo {
    ClassInfo(std::string name_, std::type_index type_) : name(std::move(name_)), type(type_) {}

    std::string name;
    std::type_index type;
    // From a pointer to this class to a pointer to one of its registered bases.
    std::unordered_map<std::type_index, std::function<void*(void*)>> upcasts;
    // Declared on this class itself; inherited ones are only in the Lua tables.
    std::unordered_map<std::string, Binding*> methods;
    std::unordered_map<std::string, Binding*> properties;
    int methodsRef = LUA_NOREF;     // name -> function
    int propertiesRef = LUA_NOREF;  // name -> light userdata Binding*

    bool Converts(std::type_index to) const { return to == type || upcasts.contains(to); }
    // `object` (of this class) as a pointer to `to`, which Converts.
    void* Upcast(void* object, std::type_index to) const;
};

// The userdata of a host object.
struct Box {
    const ClassInfo* cls;
    void* object;  // as cls->type; null once the collector released it
    void* identity;
    std::shared_ptr<void> owner;
    Weak<Trackable> tracker;

    bool Destroyed() const { return !object || tracker.Expired(); }
    // After this the userdata holds nothing; Lua frees its memory without running a destructor.
    void Release() noexcept;
};

// A host handle resolved to the registered class it will be pushed as.
struct PreparedObject {
    const ClassInfo* cls = nullptr;  // null: push nil
    void* object = nullptr;
    const HostHandle* handle = nullptr;
};

class Registry {
public:
    // Creates the class and its metatable.
    ClassInfo& AddClass(lua_State* L, std::string name, std::type_index type);
    ClassInfo* Find(std::type_index type) const;
    // Throws std::logic_error for a class that was never registered.
    ClassInfo& Get(std::type_index type) const;
    // The registered name, or the C++ name.
    std::string NameOf(std::type_index type) const;
    Binding& Keep(std::unique_ptr<Binding> binding);
    // Throws Error for an object whose class is not registered.
    PreparedObject Prepare(const HostHandle& handle) const;

private:
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes_;
    std::vector<std::unique_ptr<Binding>> bindings_;
};

// The readable C++ name of a type.
std::string Demangle(std::type_index type);
// Creates the table that maps objects to their userdata.
void OpenRegistry(lua_State* L);
// The host object at `index`, or null when the value is not one.
Box* ToBox(lua_State* L, int index);
// Pushes the object, reusing its userdata while Lua still has one. Raises: call it protected.
void PushObject(lua_State* L, const PreparedObject& object);
// Pushes a Lua function that calls `binding`. Raises: call it protected.
void PushBinding(lua_State* L, Binding& binding);
// Makes `binding` readable as a member of `cls`'s objects. Raises: call it protected.
void SetProperty(lua_State* L, ClassInfo& cls, std::string_view name, Binding* binding);

}  // namespace Engine::Lua::detail
