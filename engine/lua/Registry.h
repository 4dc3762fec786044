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
#include <variant>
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
    bool returnsObject = false;  // some overload does

    void Add(std::unique_ptr<Overload> overload);

    // Chooses the overload by argument count, then by argument types, and runs it.
    void Call(CallContext& context) const;
};

struct ClassInfo {
    ClassInfo(std::string className, std::type_index classType, void* (*classIdentity)(void*))
        : name(std::move(className)), type(classType), identity(classIdentity) {}

    std::string name;
    std::type_index type;
    // The complete object an object of this class belongs to (its address, for identity).
    void* (*identity)(void*) = nullptr;
    // From a pointer to this class to a pointer to one of its registered bases.
    std::unordered_map<std::type_index, std::function<void*(void*)>> upcasts;
    // Declared on this class itself; inherited ones are only in the Lua tables.
    std::unordered_map<std::string, Binding*> methods;
    std::unordered_map<std::string, Binding*> properties;
    int metatableRef = LUA_NOREF;
    int methodsRef = LUA_NOREF;     // name -> function
    int propertiesRef = LUA_NOREF;  // name -> light userdata Binding*

    bool Converts(std::type_index to) const { return to == type || upcasts.contains(to); }
    // `object` (of this class) as a pointer to `to`, which Converts.
    void* Upcast(void* object, std::type_index to) const;
};

// The userdata of a host object.
struct Box {
    using Holder = std::variant<std::shared_ptr<void>, Weak<Trackable>>;

    const ClassInfo* cls;
    void* object;  // as cls->type; null once the collector released it
    Holder holder;  // shared ownership, or a weak reference to a Trackable object

    bool Destroyed() const {
        auto* weak = std::get_if<Weak<Trackable>>(&holder);
        return !object || (weak && weak->Expired());
    }
    // Null when the object is held weakly.
    const std::shared_ptr<void>* Owner() const { return std::get_if<std::shared_ptr<void>>(&holder); }
    // Only for an object that is not destroyed.
    void* Identity() const { return cls->identity(object); }
    // After this the userdata holds nothing; Lua frees its memory without running a destructor.
    void Release() noexcept;
};

// A host handle resolved to the registered class it will be pushed as.
struct PreparedObject {
    const ClassInfo* cls = nullptr;  // null: push nil
    void* object = nullptr;
    void* identity = nullptr;
};

class Registry {
public:
    // Creates the class and its metatable.
    ClassInfo& AddClass(lua_State* L, std::string name, std::type_index type, void* (*identity)(void*));
    ClassInfo* Find(std::type_index type) const;
    // Throws std::logic_error for a class that was never registered.
    ClassInfo& Get(std::type_index type) const;
    // The registered name, or the C++ name.
    std::string NameOf(std::type_index type) const;
    // Every registered class, in no particular order.
    std::vector<const ClassInfo*> Classes() const;
    Binding& Keep(std::unique_ptr<Binding> binding);
    // Throws Error for an object whose class is not registered.
    PreparedObject Prepare(const HostHandle& handle) const;

private:
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> _classes;
    // Classes found by the address of their type's name, which saves hashing the name on every
    // push (names seen at another address still go through _classes), and the last one found.
    mutable std::unordered_map<const char*, ClassInfo*> _byNameAddress;
    mutable std::pair<const char*, ClassInfo*> _last{nullptr, nullptr};
    std::vector<std::unique_ptr<Binding>> _bindings;
};

// The readable C++ name of a type.
std::string Demangle(std::type_index type);
// Creates the table that maps objects to their userdata.
void OpenRegistry(lua_State* L);
// The host object at `index`, or null when the value is not one.
Box* ToBox(lua_State* L, int index);

// Pushing a host object, in steps of which only NewUserdata and Remember raise:
// Pushes the userdata Lua still has for the object and returns true, or pushes nothing.
bool PushExisting(lua_State* L, const PreparedObject& object);
// What Lua counts a host object as, beyond its Box: host memory that the Lua heap does not see
// (the object, its task, its copies of strings). Counting it makes the collector keep pace with
// scripts that drop many objects (their finalizers free the host side) and holds the objects Lua
// keeps alive under the heap limit.
inline constexpr size_t kHostObjectWeight = 1024;
// Pushes an empty userdata of the size of a Box plus kHostObjectWeight and `extra` bytes.
void NewUserdata(lua_State* L, size_t extra = 0);
// Makes the empty userdata on top hold the object, with the ownership `handle` has.
void FillBox(lua_State* L, const PreparedObject& object, HostHandle handle);
// Pops the userdata on top and remembers it as the one of its object.
void Remember(lua_State* L);
// All steps, the handle's ownership copied. Raises: call it protected.
void PushObject(lua_State* L, const PreparedObject& object, const HostHandle& handle);
// Pushes a Lua function that calls `binding`. Raises: call it protected.
void PushBinding(lua_State* L, Binding& binding);
// Makes `binding` readable as a member of `cls`'s objects. Raises: call it protected.
void SetProperty(lua_State* L, ClassInfo& cls, std::string_view name, Binding* binding);

}  // namespace Engine::Lua::detail
