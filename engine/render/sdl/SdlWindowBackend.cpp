#include "engine/render/FrameChange.h"
#include "engine/render/sdl/SdlBackends.h"
#include "engine/render/sdl/SdlFrameSurface.h"
#include "engine/render/sdl/X11Connection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace Engine::Sdl {
namespace {

// Room left above a first window for its title bar, which the window manager adds later.
constexpr int kTitleBarAllowance = 40;

// SDL would probe Wayland too and libwayland would print its own complaint about the environment;
// with no display named there is nothing to find. SDL_VIDEODRIVER still picks any driver.
bool DisplayNamed() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

bool IsHeadlessDriver(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

std::optional<Key> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        default:
            break;
    }
    if (key >= SDLK_1 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_KP_1));
    return std::nullopt;
}

bool TogglesFullscreen(const SDL_Keysym& key) {
    return key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT));
}

WindowSize FirstSize(const WindowSettings& settings) {
    WindowSize wanted{settings.width, settings.height};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    return FirstWindowSize(wanted, {usable.w, usable.h}, kTitleBarAllowance);
}

// A window is the game on a machine of its own: its frames may use a few cores.
RasterSettings WithThreads(RasterSettings raster) {
    if (raster.threads == 0) raster.threads = DefaultRasterThreads();
    return raster;
}

SDL_Window* OpenWindow(const WindowSettings& settings) {
    // A frame we draw ourselves goes to the screen cheapest as a plain framebuffer; SDL's default
    // would push it through a (software) OpenGL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const WindowSize size = FirstSize(settings);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        x = usable.x + (usable.w - size.width) / 2;
        // Some window managers place the frame there, others the content: half the allowance suits
        // both.
        y = usable.y + std::max(0, usable.h - size.height - kTitleBarAllowance) / 2 + kTitleBarAllowance / 2;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    return Require(SDL_CreateWindow(settings.title.c_str(), x, y, size.width, size.height, flags), "SDL_CreateWindow");
}

class WindowBackend final : public IRenderBackend {
public:
    WindowBackend(const WindowSettings& settings, std::unique_ptr<SubsystemGuard> video)
        : _video(std::move(video)), _shape(settings.shape), _raster(WithThreads(settings.raster)), _window(OpenWindow(settings)),
          _x11(_window.get()) {
        SDL_GetWindowSize(_window.get(), &_windowSize.width, &_windowSize.height);
        _area = FitGameArea(_windowSize, _shape);
        _frame = std::make_unique<SoftwareFrame>(_area.width, _area.height, _raster);
        SDL_ShowWindow(_window.get());
        SDL_StopTextInput();
    }
    ~WindowBackend() override {
        if (_x11.Usable()) return;
        // Without a server SDL would wait forever for the window to close; the process ends soon.
        (void)_window.release();
        _video->Abandon();
    }
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    int Width() const override { return _area.width; }
    int Height() const override { return _area.height; }
    void Resize(int width, int height) override {
        if (!_x11.Usable()) return;
        SDL_SetWindowSize(_window.get(), width, height);
        WindowResized({width, height});
    }
    void Render(const DrawList& frame) override {
        _changed = false;
        if (!Showing() || !_x11.Usable()) return;
        _changed = _changes.Update(frame, _area.width, _area.height);
        if (_changed) {
            _frame->Draw(frame);
            Present(_barsShown ? std::optional<PixelRect>(_area) : std::nullopt);
        } else if (!_barsShown) {
            Present(std::nullopt);
        }
    }
    bool FrameChanged() const override { return _changed; }
    std::shared_ptr<Texture> ReadPixels() const override { return _frame->ReadPixels(); }
    bool SaveScreenshot(const std::string& path) const override { return SavePng(*_frame, path); }
    void SetTextInputActive(bool active) override {
        if (_x11.Usable()) active ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    bool Showing() const override { return _visible; }
    void WaitForInput(double seconds) override {
        if (_x11.Usable())
            SDL_WaitEventTimeout(nullptr, std::max(1, int(seconds * 1000)));
        else
            IRenderBackend::WaitForInput(seconds);
    }

    // A window whose server went away or that another client destroyed is closed, once.
    void PollEvents(PlatformEvents& events) override {
        SDL_Event e;
        while (_x11.Usable() && SDL_PollEvent(&e)) Dispatch(e, events);
        if (_x11.Usable() && _sizeUnsure) FollowWindowSize(events);
        if (!_x11.Usable() && !_goneReported) {
            _goneReported = true;
            events.OnQuit();
        }
    }

private:
    // Copies the frame into the window: only `changed` when the rest is already there, otherwise the
    // whole window with its bars.
    void Present(std::optional<PixelRect> changed) {
        SDL_Surface* target = SDL_GetWindowSurface(_window.get());
        if (!target) return;
        // Right after a fullscreen switch SDL's surface may have a size no event told us of: a
        // frame placed for another size would update pixels outside the surface, which the X
        // server refuses with an error that ends the process. The next poll takes SDL's size.
        if (target->w != _windowSize.width || target->h != _windowSize.height) {
            _sizeUnsure = true;
            return;
        }
        SDL_Rect place{_area.x, _area.y, _area.width, _area.height};
        if (!changed) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_BlitSurface(FrameSurface(*_frame).get(), nullptr, target, &place);
        if (changed) {
            SDL_Rect rect{changed->x, changed->y, changed->width, changed->height};
            SDL_UpdateWindowSurfaceRects(_window.get(), &rect, 1);
        } else {
            SDL_UpdateWindowSurface(_window.get());
            _barsShown = true;
        }
    }

    void Dispatch(const SDL_Event& e, PlatformEvents& events) {
        switch (e.type) {
            case SDL_QUIT:
                events.OnQuit();
                break;
            case SDL_WINDOWEVENT:
                Window(e.window, events);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                events.OnPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                 InArea(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                events.OnPointer(PointerPhase::Move, InArea(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                Finger(e.tfinger, events);
                break;
            case SDL_TEXTINPUT:
                events.OnTextInput(e.text.text);
                break;
            case SDL_KEYDOWN:
                KeyDown(e.key, events);
                break;
            case SDL_SYSWMEVENT:
                _x11.Notice(e);
                break;
            default:
                break;
        }
    }

    void Window(const SDL_WindowEvent& w, PlatformEvents& events) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (WindowResized({w.data1, w.data2})) events.OnResize(_area.width, _area.height);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.OnFocus(w.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                _visible = false;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_EXPOSED:
                _visible = true;
                _barsShown = false;  // what was on screen may be gone
                break;
            case SDL_WINDOWEVENT_CLOSE:
                events.OnQuit();
                break;
            default:
                break;
        }
    }

    // SDL may change the window's size without a size event (leaving fullscreen takes the old
    // size back at once, and the server's later confirmation is no change to SDL).
    void FollowWindowSize(PlatformEvents& events) {
        _sizeUnsure = false;
        WindowSize size;
        SDL_GetWindowSize(_window.get(), &size.width, &size.height);
        if (size != _windowSize && WindowResized(size)) events.OnResize(_area.width, _area.height);
    }

    // True when the game's area changed size.
    bool WindowResized(WindowSize size) {
        _windowSize = size;
        const PixelRect area = FitGameArea(size, _shape);
        const bool resized = area.width != _area.width || area.height != _area.height;
        _area = area;
        _barsShown = false;
        if (resized) {
            _frame = std::make_unique<SoftwareFrame>(_area.width, _area.height, _raster);
            _changes.Reset();
        }
        return resized;
    }

    Vec2 InArea(float x, float y) const { return {x - float(_area.x), y - float(_area.y)}; }

    void Finger(const SDL_TouchFingerEvent& f, PlatformEvents& events) {
        PointerPhase phase = f.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : f.type == SDL_FINGERUP ? PointerPhase::Up
                                                      : PointerPhase::Move;
        events.OnPointer(phase, InArea(f.x * float(_windowSize.width), f.y * float(_windowSize.height)));
    }

    void KeyDown(const SDL_KeyboardEvent& key, PlatformEvents& events) {
        if (TogglesFullscreen(key.keysym)) {
            if (!key.repeat) ToggleFullscreen();
            return;
        }
        if (std::optional<Key> mapped = KeyOf(key.keysym.sym)) events.OnKey(*mapped);
    }

    void ToggleFullscreen() {
        if (!_x11.Usable()) return;
        const bool full = SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    std::unique_ptr<SubsystemGuard> _video;
    AspectRange _shape;
    RasterSettings _raster;
    WindowPtr _window;
    X11Connection _x11;
    WindowSize _windowSize;
    PixelRect _area;
    std::unique_ptr<SoftwareFrame> _frame;
    FrameChange _changes;
    bool _visible = true;
    bool _barsShown = false;  // the window shows the bars and the frame as last presented
    bool _goneReported = false;
    bool _sizeUnsure = false;  // SDL's surface was not the size we know of
    bool _changed = true;  // the last Render showed something new
};

}  // namespace

std::unique_ptr<IRenderBackend> CreateWindowBackend(const WindowSettings& settings) {
    if (settings.needsWindowSystem && !DisplayNamed()) return nullptr;
    // The driver found here is the one the window uses: a second start could land elsewhere (an X
    // server resetting between two connections sends SDL on to its offscreen driver).
    std::unique_ptr<SubsystemGuard> video = SubsystemGuard::TryStart(SDL_INIT_VIDEO);
    if (!video || (settings.needsWindowSystem && IsHeadlessDriver(SDL_GetCurrentVideoDriver()))) return nullptr;
    return std::make_unique<WindowBackend>(settings, std::move(video));
}

bool WindowSystemAvailable() {
    if (!DisplayNamed()) return false;
    std::unique_ptr<SubsystemGuard> video = SubsystemGuard::TryStart(SDL_INIT_VIDEO);
    return video && !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
}

}  // namespace Engine::Sdl
