#pragma once
// Decoding PNG files into textures, within the limits of ImageHeader.h. Failures return null with an
// error in the log naming the file.
#include "engine/render/Texture.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace Engine {

// Reads the file and checks its header now, and decodes the pixels the first time they are used;
// an image that does not decode then logs its error and stays clear.
std::shared_ptr<Texture> LoadTexture(const std::string& path);
// Decodes now. `name` (usually the file's path or address) names the texture in log lines.
std::shared_ptr<Texture> DecodeTexture(std::span<const std::byte> bytes, const std::string& name);

}  // namespace Engine
