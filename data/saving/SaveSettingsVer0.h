#pragma once
// The store settings of save-file version 0: encrypted, with the pass phrase of the content's
// configuration ("config/save.json", member "passPhrase"), which the environment variable
// QUILL_SAVE_PASS_PHRASE overrides. Existing saves open only with the shipped value, so it must
// never change.
#include "engine/storage/SaveFileStore.h"

#include <filesystem>

namespace SaveLoad {

class SaveSettingsVer0 {
public:
    // The content folder to read the configuration from (default "content"); takes effect when
    // the settings are first read.
    static void UseContent(const std::filesystem::path& contentRoot);
    // A copy of the settings, made once. Throws std::runtime_error naming the file when there is
    // no pass phrase.
    static Engine::SaveSettings SaveGameSettings();
};

}  // namespace SaveLoad
