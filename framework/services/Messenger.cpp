/*
 * Keeps the two listener tables behind the Messenger templates. The templates turn argument types
 * into a signature, and the functions here find the entry by name, compare signatures and hand
 * back a type-erased list that the template casts to its real type. That cast relies on the
 * signature check made here. Lists are copied on write, so a listener may add or remove listeners
 * while a broadcast is running.
 */
#include "framework/services/Messenger.h"

#include "engine/core/Log.h"
#include "framework/services/TypeName.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Kestra::EventSystem {
namespace {

// A game uses a handful of names: a linear search, which mostly compares lengths, beats hashing.
using Entry = std::pair<std::string, std::shared_ptr<detail::ListenerList>>;
using Table = std::vector<Entry>;

Table::iterator FindEntry(Table& table, std::string_view eventType) {
    return std::find_if(table.begin(), table.end(), [&](const Entry& entry) { return entry.first == eventType; });
}

// Constant initialization makes both tables usable even by code that adds listeners while other
// static objects are being constructed.
constinit Table eventTable;
constinit Table permanentTable;

Table& GetTable(bool permanent) { return permanent ? permanentTable : eventTable; }

// The list to change: the table's own, or a copy of it while a broadcast is calling it.
detail::ListenerList& Unshared(std::shared_ptr<detail::ListenerList>& list) {
    // A running broadcast holds a second reference through Snapshot, so a count above one means
    // the list is being walked. The table then gets the copy and the broadcast keeps the old list:
    // if A removes B during a broadcast, B is still called this time but not the next.
    if (list.use_count() > 1) list = list->Copy();
    return *list;
}

}  // namespace

detail::ListenerList& Messenger::ListForAdd(std::string_view eventType, std::type_index signature, bool permanent,
                                            ListFactory make) {
    Table& table = GetTable(permanent);
    auto it = FindEntry(table, eventType);
    // The first listener of a name fixes its signature. The reference stays good when the table
    // grows, because the entries move but the lists they point to do not.
    if (it == table.end()) return *table.emplace_back(std::string(eventType), make()).second;
    if (it->second->Signature() != signature)
        throw ListenerException(fmt::format(
            "Attempting to add listener with inconsistent signature for event type {0}. Current listeners have type "
            "{1} and listener being added has type {2}",
            eventType, Util::TypeName(it->second->Signature()), Util::TypeName(signature)));
    return Unshared(it->second);
}

detail::ListenerList* Messenger::ListForRemove(std::string_view eventType, std::type_index signature, bool permanent) {
    Table& table = GetTable(permanent);
    auto it = FindEntry(table, eventType);
    // Unlike adding, a failed removal is only logged; null makes RemoveListener stop there.
    if (it == table.end()) {
        Engine::Log::Line(
            "Attempting to remove listener for type \"{0}\" but Messenger doesn't know about this event type.",
            eventType);
        return nullptr;
    }
    if (it->second->Signature() != signature) {
        Engine::Log::Line(
            "Attempting to remove listener with inconsistent signature for event type {0}. Current listeners have "
            "type {1} and listener being removed has type {2}",
            eventType, Util::TypeName(it->second->Signature()), Util::TypeName(signature));
        return nullptr;
    }
    return &Unshared(it->second);
}

void Messenger::RemoveEntry(std::string_view eventType, bool permanent) {
    Table& table = GetTable(permanent);
    // The signature goes with the entry, so the name may next be used with different argument
    // types.
    if (auto it = FindEntry(table, eventType); it != table.end()) table.erase(it);
}

std::shared_ptr<const detail::ListenerList> Messenger::Snapshot(std::string_view eventType, std::type_index signature,
                                                                bool permanent) {
    Table& table = GetTable(permanent);
    auto it = FindEntry(table, eventType);
    // Null lets Broadcast skip this table and go on to the next.
    if (it == table.end()) return nullptr;
    // No entry is ever left empty, so the signature is the one thing to check.
    if (it->second->Signature() != signature)
        throw BroadcastException(fmt::format(
            "Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.", eventType));
    return it->second;
}

void Messenger::Cleanup(bool includePermanent) {
    // Only the tables let go of their lists; a broadcast under way still finishes the list it
    // holds.
    GetTable(false).clear();
    if (includePermanent) GetTable(true).clear();
}

void Messenger::PrintEventTable() {
    Engine::Log::Line("\t\t\t=== MESSENGER PrintEventTable ===");
    // By name, so that the printout is the same on every run.
    Table entries = GetTable(false);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    for (const auto& [name, list] : entries)
        Engine::Log::Line("\t\t\t{0}\t\t{1} x{2}", name, Util::TypeName(list->Signature()), list->Count());
    Engine::Log::Line("\n");
}

}  // namespace Kestra::EventSystem
