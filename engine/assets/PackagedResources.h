#pragma once
// Text resources packaged with the game (Lua modules, configuration texts), read by resource path:
// a path relative to the resource folder, given with or without its extension
// ("modules/tween" finds "modules/tween.lua"). Paths come from scripts, so a path that leaves the
// folder is refused, never followed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class PackagedResources {
public:
    explicit PackagedResources(std::filesystem::path folder) : _folder(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return _folder; }
    // The resource's text, or none when there is no such resource (or the path is refused).
    std::optional<std::string> ReadText(std::string_view path) const;

private:
    std::filesystem::path _folder;
};

}  // namespace Engine
