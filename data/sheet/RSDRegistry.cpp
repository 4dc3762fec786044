/*
 * Keeps the table of row classes, reachable by C++ type and by full name. The map by type owns the
 * entries and the map by name points into it, so Add has to keep the two in step. Lookups return
 * null for an unknown class, which callers must check.
 */
#include "data/sheet/RSDRegistry.h"

#include <map>
#include <stdexcept>

namespace Kestra::Sheet {
namespace {

// Entries are never removed, so references to them stay valid.
std::map<std::type_index, std::unique_ptr<RSDRowClass>>& ByType() {
    // A local static is built on first use, so a registration that runs during static
    // initialization still finds a constructed map.
    static std::map<std::type_index, std::unique_ptr<RSDRowClass>> classes;
    return classes;
}

std::map<std::string, RSDRowClass*, std::less<>>& ByName() {
    static std::map<std::string, RSDRowClass*, std::less<>> names;
    return names;
}

}  // namespace

std::string_view RSDRowClass::Name() const {
    // "Game.SkinData" gives "SkinData". The view points into fullName and must not outlive the row
    // class.
    const size_t dot = fullName.rfind('.');
    return dot == std::string::npos ? std::string_view(fullName) : std::string_view(fullName).substr(dot + 1);
}

RSDRowClass& RSDRegistry::Add(std::string fullName, std::type_index type,
                              std::function<std::shared_ptr<RSDObject>()> create) {
    // The name is checked before operator[] makes a slot for the type, so a name clash leaves both
    // maps unchanged.
    auto named = ByName().find(fullName);
    if (named != ByName().end() && named->second->type != type)
        throw std::logic_error("RSDRegistry: the row class name '" + fullName + "' is already registered for " +
                               RSDTypeName(named->second->type));
    auto& entry = ByType()[type];
    if (entry && entry->fullName != fullName)
        throw std::logic_error("RSDRegistry: " + RSDTypeName(type) + " is already registered as '" +
                               entry->fullName + "'");
    // A repeated registration keeps the same object and its factory and only empties the fields,
    // so pointers from Find stay valid while the builder fills them again.
    if (!entry) entry = std::make_unique<RSDRowClass>(RSDRowClass{fullName, type, std::move(create), {}});
    entry->members.clear();
    ByName()[std::move(fullName)] = entry.get();
    return *entry;
}

const RSDRowClass* RSDRegistry::Find(std::string_view fullName) {
    auto it = ByName().find(fullName);
    return it == ByName().end() ? nullptr : it->second;
}

const RSDRowClass* RSDRegistry::Find(std::type_index type) {
    auto it = ByType().find(type);
    return it == ByType().end() ? nullptr : it->second.get();
}

std::string RSDRegistry::NameOf(std::type_index type) {
    const RSDRowClass* rowClass = Find(type);
    return rowClass ? rowClass->fullName : RSDTypeName(type);
}

}  // namespace Kestra::Sheet
