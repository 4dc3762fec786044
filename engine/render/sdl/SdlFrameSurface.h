#pragma once
// The software frame through SDL: shown in a window, saved as a PNG.
#include "engine/render/software/SoftwareFrame.h"
#include "engine/render/sdl/SdlHandles.h"

#include <string>

namespace Engine::Sdl {

// The frame's pixels as a surface, without a copy; valid while the frame is unchanged in size.
SurfacePtr FrameSurface(const SoftwareFrame& frame);
// False, with an error in the log, when the file cannot be written.
bool SavePng(const SoftwareFrame& frame, const std::string& path);

}  // namespace Engine::Sdl
