/*
 * Finds a field by a linear search; the pointer holds only until the set next changes.
 */
#include "engine/assets/FieldSet.h"

#include <algorithm>

namespace Engine {

const FieldEntry* FindField(const FieldSet& fields, std::string_view key) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldEntry& f) { return f.key == key; });
    return it == fields.end() ? nullptr : &*it;
}

}  // namespace Engine
