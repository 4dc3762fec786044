/*
 * Stores tags bare and adds the category only on listing: "Red" under "Color" is listed as
 * "Color/Red", but HasTag matches "Red".
 */
#include "data/services/TagDatabase.h"

#include <algorithm>

namespace Kestra::Taggers {

std::vector<std::string> TagCategory::GetTags() const {
    std::vector<std::string> tags;
    tags.reserve(_tags.size());
    for (const std::string& tag : _tags) tags.push_back(_categoryName + "/" + tag);
    return tags;
}

bool TagCategory::HasTag(std::string_view tag) const { return std::ranges::find(_tags, tag) != _tags.end(); }

}  // namespace Kestra::Taggers
