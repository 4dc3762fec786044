/*
 * Supplies the store settings with a pass phrase from the environment or, failing that, from the
 * content folder's configuration. The first successful call fixes them, so UseContent must come
 * before it.
 */
#include "data/saving/SaveSettingsVer0.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace SaveLoad {
namespace fs = std::filesystem;

namespace {

fs::path& ContentRoot() {
    static fs::path root = "content";
    return root;
}

std::string ReadPassPhrase() {
    // A variable that is set but empty counts as absent, and the file is read.
    if (const char* own = std::getenv("QUILL_SAVE_PASS_PHRASE"); own && *own) return own;
    fs::path file = ContentRoot() / "config" / "save.json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("Cannot read the save settings " + file.string());
    // With exceptions turned off, malformed text gives a discarded value, which fails is_object
    // and so ends in the error below.
    nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (!config.is_object() || !config.contains("passPhrase") || !config["passPhrase"].is_string())
        throw std::runtime_error("The save settings " + file.string() + " have no \"passPhrase\" text");
    return config["passPhrase"].get<std::string>();
}

}  // namespace

void SaveSettingsVer0::UseContent(const fs::path& contentRoot) { ContentRoot() = contentRoot; }

Engine::SaveSettings SaveSettingsVer0::SaveGameSettings() {
    // When ReadPassPhrase throws, the static stays uninitialized and the next call tries again.
    static const Engine::SaveSettings saveGameSettings{.encrypt = true, .passPhrase = ReadPassPhrase()};
    return saveGameSettings;
}

}  // namespace SaveLoad
