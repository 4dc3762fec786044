/*
 * Swaps one run's launch options into the process-wide store and puts the former ones back
 * afterwards, so nested scopes must end in reverse order.
 */
#include "game/context/LaunchOptions.h"

#include <stdexcept>
#include <stdlib.h>

namespace Game {
namespace {

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-data-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so afterwards `pattern` holds the real folder
    // name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder in " + pattern);
    return pattern;
}

}  // namespace

LaunchScope::LaunchScope(LaunchOptions options) {
    if (options.temporaryDataDir) {
        _temporaryFolder = MakeTemporaryFolder();
        options.dataDir = _temporaryFolder;
    }
    _previous = std::exchange(LaunchOptions::Stored(), std::move(options));
}

LaunchScope::~LaunchScope() {
    LaunchOptions::Stored() = std::move(_previous);
    std::error_code ignored;  // a folder left in the temporary directory harms nobody
    if (!_temporaryFolder.empty()) std::filesystem::remove_all(_temporaryFolder, ignored);
}

}  // namespace Game
