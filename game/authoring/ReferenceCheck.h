#pragma once
// Checks, without playing, every name a level writes as a literal where the host looks it up:
// templates, texts, icons, sounds, stage points and map objects.
#include "game/authoring/ContentNames.h"

#include <string>
#include <vector>

namespace Game::Authoring {

struct SourceProblem {
    std::string file;
    int line = 0;
    std::string message;
};

std::vector<SourceProblem> CheckReferences(const std::string& file, const std::string& source,
                                           const ContentNames& names);

}  // namespace Game::Authoring
