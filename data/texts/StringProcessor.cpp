/*
 * Runs a text through the modifiers in order, each live one working on the result of the one
 * before it.
 */
#include "data/texts/StringProcessor.h"

#include "engine/core/CloneMap.h"

namespace Kestra::Strings {

std::string StringProcessor::Process(std::string str) const {
    for (const auto& modifier : _modifiers)
        if (modifier) str = modifier->Processing(str);
    return str;
}

void StringProcessor::RemapReferences(const Engine::CloneMap& map) {
    for (auto& modifier : _modifiers) map.Remap(modifier);
}

}  // namespace Kestra::Strings
