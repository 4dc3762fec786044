/*
 * Lists the classes and globals of an environment as plain sorted strings. Class members are read
 * from the Lua tables that the registry refers to, in protected calls, while globals are walked
 * through the Table and Value wrappers. Sorting matters because Lua's table order is unspecified
 * and would make the output vary.
 */
#include "engine/lua/BindingCatalog.h"

#include "engine/lua/Registry.h"
#include "engine/lua/State.h"

#include <algorithm>

namespace Engine::Lua {
namespace {

using detail::StateData;

// Calls `visit` with each string key of a table the registry holds. Runs protected; `visit` must
// neither throw nor allocate (lua_next on a plain table raises nothing).
template <class F>
void ForEachKey(StateData& state, int ref, F visit) {
    detail::Protect(state.L, [&](lua_State* L) noexcept {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            // The type is checked before lua_tostring, which would turn a number key into a string
            // in place and confuse the next lua_next.
            if (lua_type(L, -2) == LUA_TSTRING) visit(lua_tostring(L, -2));
            // Drops the value and leaves the key, from which lua_next continues.
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return 0;
    });
}

// The sorted string keys: counted first, so that collecting them allocates nothing inside Lua.
std::vector<std::string> KeysOfRef(StateData& state, int ref) {
    // A class without such a table has no keys to list.
    if (ref == LUA_NOREF) return {};
    size_t count = 0;
    ForEachKey(state, ref, [&](const char*) noexcept { ++count; });
    std::vector<const char*> names;
    names.reserve(count);
    ForEachKey(state, ref, [&](const char* name) noexcept {
        // Staying within the reserved count means push_back cannot reallocate, and so cannot throw
        // inside the noexcept callback.
        if (names.size() < count) names.push_back(name);
    });
    // The pointers belong to strings that the Lua table keeps alive, so they are copied before
    // anything can change that table.
    std::vector<std::string> keys(names.begin(), names.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

std::vector<ClassSummary> DescribeClasses(const Environment& env) {
    StateData& state = env.State();
    std::vector<ClassSummary> classes;
    for (const detail::ClassInfo* cls : state.registry.Classes())
        classes.push_back({cls->name, KeysOfRef(state, cls->methodsRef), KeysOfRef(state, cls->propertiesRef)});
    std::sort(classes.begin(), classes.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return classes;
}

std::vector<GlobalSummary> DescribeGlobals(const Environment& env) {
    std::vector<GlobalSummary> globals;
    for (const auto& [key, value] : env.Globals().Entries()) {
        // Globals under keys of other types have no name to list and are left out.
        if (key.GetKind() != Value::Kind::String) continue;
        GlobalSummary global{key.AsString(), {}, {}};
        // For a value that is neither an object nor a table, such as a function or a number,
        // className and fields both stay empty and only the name is listed.
        if (value.GetKind() == Value::Kind::Object) global.className = value.TypeName();
        if (value.GetKind() == Value::Kind::Table)
            for (const auto& [field, unused] : value.AsTable().Entries())
                if (field.GetKind() == Value::Kind::String) global.fields.push_back(field.AsString());
        std::sort(global.fields.begin(), global.fields.end());
        globals.push_back(std::move(global));
    }
    std::sort(globals.begin(), globals.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return globals;
}

}  // namespace Engine::Lua
