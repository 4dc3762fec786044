#pragma once
// Reads sound-groups JSON (format in AudioKit.h) into decoded groups for the kit to register.
#include "engine/audio/AudioKit.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SoundGroupDefinition {
    std::string name;
    std::vector<ClipSource> clips;
    SoundGroupSettings settings;
};

struct SoundGroupReading {
    std::vector<SoundGroupDefinition> groups;
    bool complete = true;  // false when a group or clip was skipped
};

// Each problem is logged as one line naming `origin`, the group and the clip.
SoundGroupReading ReadSoundGroups(std::string_view json, const std::filesystem::path& baseFolder,
                                  std::string_view origin);

}  // namespace Engine
