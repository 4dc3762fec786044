#pragma once
// Paths into content folders, and the plain file reads under every asset. Content names files by
// relative paths; a path that would leave its folder (absolute, "..", a symbolic link pointing
// out) is refused rather than followed.
#include "engine/assets/ReadResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// `relative` inside `folder`, or none when it would lead outside it (or is empty).
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view relative);

// The whole file; the error (without the file's name, which the caller knows best) says why not.
ReadResult<std::string> ReadTextFile(const std::filesystem::path& file);
ReadResult<std::vector<unsigned char>> ReadBinaryFile(const std::filesystem::path& file);

}  // namespace Engine
