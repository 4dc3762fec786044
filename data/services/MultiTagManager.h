#pragma once
// The scene's registry of taggers by id. A tagger stays registered until it is removed, so it is
// removed before it goes (ObjectTagger does so when disabled).
#include "data/services/Tagger.h"
#include "engine/core/Component.h"

#include <unordered_map>

namespace Kestra::Taggers {

class MultiTagManager : public Engine::ComponentOf<MultiTagManager> {
public:
    MultiTagManager() = default;
    // A copy starts with no registrations of its own.
    MultiTagManager(const MultiTagManager& other) : ComponentOf(other) {}

    // The scene's manager: the first live one, until the scene-singleton base is available.
    static MultiTagManager* Instance();

    // A second tagger with a registered id is a programming fault.
    void AddMultiTag(ITagger& tagger);
    void RemoveMultiTag(const ITagger& tagger);
    // False for an id that is not registered.
    bool HasTag(int32_t id, std::string_view tag) const;
    bool HasTags(int32_t id, const std::vector<std::string>& tags) const;

private:
    std::unordered_map<int32_t, ITagger*> _multiTagLookup;
};

}  // namespace Kestra::Taggers
