#pragma once
// Decoding PNG files into textures, within the limits of ImageHeader.h. Failures return null with an
// error in the log naming the file.
#include "engine/render/Texture.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace Engine {

std::shared_ptr<Texture> LoadTexture(const std::string& path);
// `name` (usually the file's path or address) names the texture in log lines.
std::shared_ptr<Texture> DecodeTexture(std::span<const std::byte> bytes, const std::string& name);

}  // namespace Engine
