#pragma once
// The SDL backends behind the backend-free interface. This header includes no SDL header.
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace Engine::Sdl {

struct WindowSettings {
    int width = 540;  // pixels; phone-shaped by default
    int height = 960;
    std::string title = "Quill";
    bool resizable = true;
};

// A software surface in memory; needs no video driver.
std::unique_ptr<IRenderBackend> CreateHeadlessBackend(int width, int height);
// A desktop window showing the same software frame. Throws std::runtime_error when no window can be
// opened.
std::unique_ptr<IRenderBackend> CreateWindowBackend(const WindowSettings& settings);
// True when a video driver that shows windows is available (not the dummy or offscreen driver).
bool WindowSystemAvailable();

}  // namespace Engine::Sdl
