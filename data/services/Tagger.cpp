/*
 * Answers membership questions from a hash set while a vector keeps the order, so a change must
 * reach both.
 */
#include "data/services/Tagger.h"

#include <algorithm>

namespace Kestra::Taggers {

// The set is filled from _tags, not from the moved-from parameter; this relies on _tags being
// declared before _hashTags.
Tagger::Tagger(std::vector<std::string> tags, int32_t id)
    : _tags(std::move(tags)), _id(id), _hashTags(_tags.begin(), _tags.end()) {}

void Tagger::AddTag(std::string_view tag) {
    if (HasTag(tag)) return;
    _tags.emplace_back(tag);
    _hashTags.emplace(tag);
}

void Tagger::AddTags(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) AddTag(tag);
}

void Tagger::RemoveTag(std::string_view tag) {
    if (_hashTags.erase(std::string(tag)) == 0) return;
    // Erases all equal entries, because the constructor may have kept duplicates.
    std::erase(_tags, tag);
}

bool Tagger::HasTag(std::string_view tag) const { return _hashTags.contains(std::string(tag)); }

bool Tagger::HasTags(const std::vector<std::string>& tags) const {
    return std::ranges::all_of(tags, [&](const std::string& tag) { return HasTag(tag); });
}

bool Tagger::HasAnyOfTags(const std::vector<std::string>& tags) const {
    return std::ranges::any_of(tags, [&](const std::string& tag) { return HasTag(tag); });
}

}  // namespace Kestra::Taggers
