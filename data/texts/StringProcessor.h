#pragma once
// The chain of string modifiers a text holder applies, in authored order. Empty entries and
// modifiers whose component is gone are skipped.
#include "data/texts/BaseStringModifier.h"
#include "engine/core/Weak.h"

#include <string>
#include <vector>

namespace Engine {
class CloneMap;
}

namespace Kestra::Strings {

class StringProcessor {
public:
    std::vector<Engine::Weak<BaseStringModifier>> _modifiers;

    std::string Process(std::string str) const;
    // For the holder's RemapReferences: modifiers inside a copied tree become the copies.
    void RemapReferences(const Engine::CloneMap& map);
};

}  // namespace Kestra::Strings
