/*
 * Answers tag questions by id, looking the tagger up in a map and passing the question on to it.
 * The map holds plain pointers and owns no tagger.
 */
#include "data/services/MultiTagManager.h"

#include "engine/core/World.h"

#include <stdexcept>
#include <string>

namespace Kestra::Taggers {

MultiTagManager* MultiTagManager::Instance() {
    return Engine::World::Exists() ? Engine::World::Current().FindFirst<MultiTagManager>() : nullptr;
}

void MultiTagManager::AddMultiTag(ITagger& tagger) {
    // try_emplace leaves an existing entry alone, so the first tagger keeps its id; adding the
    // same tagger twice throws too.
    if (!_multiTagLookup.try_emplace(tagger.Id(), &tagger).second)
        throw std::invalid_argument("MultiTagManager: a tagger with id " + std::to_string(tagger.Id()) +
                                    " is already registered");
}

void MultiTagManager::RemoveMultiTag(const ITagger& tagger) {
    // The entry is sought under the tagger's current id, so that id must not change while it is
    // registered.
    auto it = _multiTagLookup.find(tagger.Id());
    // Only the registered tagger itself unregisters its id.
    if (it != _multiTagLookup.end() && it->second == &tagger) _multiTagLookup.erase(it);
}

bool MultiTagManager::HasTag(int32_t id, std::string_view tag) const {
    auto it = _multiTagLookup.find(id);
    return it != _multiTagLookup.end() && it->second->HasTag(tag);
}

bool MultiTagManager::HasTags(int32_t id, const std::vector<std::string>& tags) const {
    auto it = _multiTagLookup.find(id);
    return it != _multiTagLookup.end() && it->second->HasTags(tags);
}

}  // namespace Kestra::Taggers
