#pragma once
// Recorded sounds: WAV and Ogg Vorbis files (and the other formats libsndfile reads), decoded
// whole into PCM.
#include "engine/audio/IAudioBackend.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The file's samples, or nothing with the reason in `error`.
std::optional<PcmBuffer> DecodeSoundFile(const std::filesystem::path& file, std::string& error);

}  // namespace Engine
