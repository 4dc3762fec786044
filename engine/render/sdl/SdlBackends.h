#pragma once
// The SDL backends behind the backend-free interface. This header includes no SDL header.
#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/WindowFit.h"
#include "engine/render/software/RasterSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Sdl {

struct WindowSettings {
    // The size asked for, in pixels; phone-shaped by default. A screen too small for it gets a
    // smaller window of the same shape.
    int width = 540;
    int height = 960;
    std::string title = "Quill";
    bool resizable = true;
    AspectRange shape;  // the game's area in the window; bars fill the rest
    RasterSettings raster;
    // False: any video driver will do, SDL's dummy one included (for tests).
    bool needsWindowSystem = true;
};

// A software surface in memory; needs no video driver.
std::unique_ptr<IRenderBackend> CreateHeadlessBackend(int width, int height, RasterSettings raster = {});
// A desktop window showing the same software frame in the game's area, presented only when it
// changed and not at all while the window is minimised or hidden. F11 and Alt+Enter toggle the full
// screen; closing the window is a quit. Width() and Height()
// are the game's area, and pointer positions are reported relative to it. Null when the machine
// shows no windows; throws std::runtime_error when one cannot be opened.
std::unique_ptr<IRenderBackend> CreateWindowBackend(const WindowSettings& settings);
// True when a video driver that shows windows is available (not the dummy or offscreen driver).
bool WindowSystemAvailable();

// Where the UI font is found: the DejaVu fonts of Debian's fonts-dejavu-core.
struct FontFiles {
    std::string regular = "DejaVuSans.ttf";
    std::string bold = "DejaVuSans-Bold.ttf";
    std::vector<std::string> directories = {"/usr/share/fonts/truetype/dejavu"};
    // Asks fontconfig (fc-match) when the directories lack a file.
    bool useFontconfig = true;
};

// The font through SDL_ttf. Throws std::runtime_error naming the missing file and the package to
// install when a font file is not found or cannot be opened.
std::shared_ptr<Font> LoadSystemFont(const FontFiles& files);

}  // namespace Engine::Sdl
