/*
 * Gives each tagger a fresh id when constructed or copied, and adds it to or removes it from the
 * MultiTagManager, if there is one, as it is enabled or disabled.
 */
#include "data/services/ObjectTagger.h"

#include "data/services/MultiTagManager.h"

namespace Kestra::Taggers {
namespace {

// Ids of taggers, unique in the process.
int32_t NextId() {
    static int32_t next = 0;
    // Incrementing first makes 1 the first id, which leaves 0 to a plain Tagger's default.
    return ++next;
}

}  // namespace

ObjectTagger::ObjectTagger(std::vector<std::string> tags) : _tagger(std::move(tags), NextId()) {}

ObjectTagger::ObjectTagger(const ObjectTagger& other)
    : ComponentOf(other), ITagger(other), _tagger(other.Tags(), NextId()) {}

void ObjectTagger::OnEnable() {
    if (MultiTagManager* manager = MultiTagManager::Instance()) manager->AddMultiTag(*this);
}

void ObjectTagger::OnDisable() {
    if (MultiTagManager* manager = MultiTagManager::Instance()) manager->RemoveMultiTag(*this);
}

}  // namespace Kestra::Taggers
