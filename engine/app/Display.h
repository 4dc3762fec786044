#pragma once
// What the game draws on and takes input from, hooked into a Host: it picks the backend (a desktop
// window when the machine can show one, the headless software surface otherwise, or the null
// renderer), installs the UI font, owns the event system, feeds platform input into it before each
// frame's updates and draws the world and the canvases in each frame's render phase.
//
// Headless runs are driven by scripted input (QueueTap and friends), delivered at the start of the
// next frame exactly as real input would be.
#include "engine/core/Math.h"
#include "engine/core/ScopedCurrent.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/WorldRenderPass.h"
#include "engine/render/sdl/SdlBackends.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderPass.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

class Font;
class Host;

enum class DisplayMode {
    Auto,      // a window when a display is available, headless otherwise
    Window,    // a desktop window, on the real clock
    Headless,  // the same pixels on a surface in memory
    Null,      // no pixels at all (layout and input only)
};

// A window was asked for on a machine that cannot show one.
class NoDisplayError : public std::runtime_error {
public:
    NoDisplayError() : std::runtime_error("no display") {}
};

// Input a person gave through the window, as it arrived (queued input is not reported).
struct ObservedInput {
    std::optional<Vec2> press;  // a pointer press, in pixels of the game's area
    std::string hit;            // the name of the object the press went to; empty for none
    std::optional<Key> key;
};

struct DisplaySettings {
    // The game's size in pixels, phone-shaped by default; a window keeps the game at this shape
    // and fits its first size to the screen.
    int width = 540;
    int height = 960;
    DisplayMode mode = DisplayMode::Auto;
    std::string title = "Quill";
    bool resizable = true;
    Sdl::FontFiles fonts;
    // Null mode: build each frame's draw list all the same (for tools that read LastFrame). Without
    // it nothing would consume the list, so only the UI layout runs (taps hit-test it).
    bool drawListWithoutPixels = false;
    // The software frame's bands and threads (threads = 1 draws on the game's thread alone; the
    // default, 0, uses a few threads in a window and one headless).
    RasterSettings raster;
};

class Display final : private PlatformEvents {
public:
    // Throws NoDisplayError when Window mode is asked for and the machine shows no windows.
    Display(Host& host, DisplaySettings settings = {});
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The most recently created display that still exists, or null.
    static Display* Current();
    // Auto resolved for this machine.
    static DisplayMode Resolve(DisplayMode mode);

    DisplayMode Mode() const { return _mode; }
    int Width() const { return _backend->Width(); }
    int Height() const { return _backend->Height(); }
    void Resize(int width, int height);

    EventSystem& Events() { return _events; }
    IRenderBackend& Backend() { return *_backend; }
    // False while the window is minimised or hidden; its frames are then not built.
    bool Showing() const { return _backend->Showing(); }
    // Whether the last frame put anything new on screen.
    bool FrameChanged() const { return _backend->FrameChanged(); }
    // Returns when there is platform input or after `seconds`.
    void WaitForInput(double seconds) { _backend->WaitForInput(seconds); }
    // The last frame as drawn (empty in Null mode unless the settings ask for it).
    const DrawList& LastFrame() const { return _frame; }

    void QueueTap(Vec2 screen);
    void QueuePointer(PointerPhase phase, Vec2 screen);
    void QueueText(std::string utf8);
    void QueueKey(Key key);
    // Told of every press and key from the platform; one observer at a time, none when empty.
    void SetInputObserver(std::function<void(const ObservedInput&)> observer) { _observer = std::move(observer); }

    // The last frame's pixels (null for the null renderer).
    std::shared_ptr<Texture> ReadPixels() const { return _backend->ReadPixels(); }
    bool SaveScreenshot(const std::string& path) const { return _backend->SaveScreenshot(path); }

private:
    struct QueuedInput {
        enum class Kind { Pointer, Text, Key } kind;
        PointerPhase phase = PointerPhase::Down;
        Vec2 screen;
        std::string text;
        Key key = Key::Enter;
    };

    void BeforeUpdate();
    void Render();

    void OnPointer(PointerPhase phase, Vec2 screen) override;
    void OnTextInput(std::string_view utf8) override { _events.TextInput(utf8); }
    void OnKey(Key key) override;
    void Deliver(PointerPhase phase, Vec2 screen);
    void Press(Key key);
    void OnResize(int width, int height) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;

    Host& _host;
    DisplayMode _mode;
    bool _buildsDrawList;
    std::unique_ptr<IRenderBackend> _backend;
    std::shared_ptr<Font> _previousFont;
    EventSystem _events;
    DrawList _frame;
    WorldRenderPass _worldPass;
    UiRenderPass _uiPass;
    std::vector<QueuedInput> _queued;
    std::function<void(const ObservedInput&)> _observer;
    std::vector<size_t> _handlers;
    int _previousWidth;
    int _previousHeight;
    ScopedCurrent<Display> _current{*this};
};

}  // namespace Engine
