/*
 * Files actors by id in a hash map and keeps the ids in a vector beside it, so that listing and
 * disposal follow the order of adding. An id enters and leaves both together. An entry whose actor
 * has gone stays in both, and lookups treat it as absent.
 */
#include "runtime/actors/Stage.h"

#include "engine/core/Abbreviate.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Quill::Actors {

void Stage::AddActor(IActor& actor) {
    // A replacement for a gone actor keeps the old place in the order, as its id is already listed
    // there.
    auto [entry, added] = actors.try_emplace(actor.Id(), &actor);
    if (added) {
        order.push_back(actor.Id());
    } else if (!entry->second) {
        // The id's earlier actor has gone; the new one takes its place.
        entry->second = &actor;
    }
}

void Stage::RemoveActor(const IActor& actor) { Erase(actor.Id()); }

IActor* Stage::GetActor(const std::string& id) {
    auto entry = actors.find(id);
    if (entry != actors.end() && entry->second) return entry->second.Get();
    Engine::Log::Error("Actor id not found: " + Engine::Abbreviated(id));
    return nullptr;
}

bool Stage::HasActor(const std::string& id) const {
    auto entry = actors.find(id);
    return entry != actors.end() && entry->second;
}

std::vector<std::string> Stage::ActorIds() const {
    std::vector<std::string> ids;
    for (const std::string& id : order)
        if (HasActor(id)) ids.push_back(id);
    return ids;
}

void Stage::Dispose() {
    // Disposing may reach back into the stage; walk a copy.
    std::vector<Engine::Weak<IActor>> disposing;
    for (const std::string& id : order) disposing.push_back(actors[id]);
    actors.clear();
    order.clear();
    for (const Engine::Weak<IActor>& actor : disposing)
        if (actor) actor->Dispose();
}

void Stage::Erase(const std::string& id) {
    // The vector is searched only when the map held the id.
    if (actors.erase(id)) std::erase(order, id);
}

}  // namespace Quill::Actors
