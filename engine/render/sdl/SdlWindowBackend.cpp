#include "engine/render/sdl/SdlBackends.h"
#include "engine/render/sdl/SdlFrameSurface.h"

#include <cstring>

namespace Engine::Sdl {
namespace {

bool IsHeadlessDriver(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

class WindowBackend final : public IRenderBackend {
public:
    explicit WindowBackend(const WindowSettings& settings)
        : _video(SDL_INIT_VIDEO),
          _window(
              Require(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, settings.resizable ? SDL_WINDOW_RESIZABLE : 0),
                      "SDL_CreateWindow")),
          _frame(std::make_unique<SoftwareFrame>(settings.width, settings.height)) {
        SDL_StopTextInput();
    }

    int Width() const override { return _frame->Width(); }
    int Height() const override { return _frame->Height(); }
    void Resize(int width, int height) override {
        SDL_SetWindowSize(_window.get(), width, height);
        _frame = std::make_unique<SoftwareFrame>(width, height);
    }
    void Render(const DrawList& frame) override {
        _frame->Draw(frame);
        if (SDL_Surface* target = SDL_GetWindowSurface(_window.get())) {
            SDL_BlitSurface(FrameSurface(*_frame).get(), nullptr, target, nullptr);
            SDL_UpdateWindowSurface(_window.get());
        }
    }
    std::shared_ptr<Texture> ReadPixels() const override { return _frame->ReadPixels(); }
    bool SaveScreenshot(const std::string& path) const override { return SavePng(*_frame, path); }
    void SetTextInputActive(bool active) override { active ? SDL_StartTextInput() : SDL_StopTextInput(); }

    void PollEvents(PlatformEvents& events) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Dispatch(e, events);
    }

private:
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
                                 {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                events.OnPointer(PointerPhase::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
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
                KeyDown(e.key.keysym.sym, events);
                break;
            default:
                break;
        }
    }

    void Window(const SDL_WindowEvent& w, PlatformEvents& events) {
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && (w.data1 != Width() || w.data2 != Height())) {
            _frame = std::make_unique<SoftwareFrame>(w.data1, w.data2);
            events.OnResize(w.data1, w.data2);
        } else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED || w.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            events.OnFocus(w.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
    }

    void Finger(const SDL_TouchFingerEvent& f, PlatformEvents& events) {
        PointerPhase phase = f.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : f.type == SDL_FINGERUP ? PointerPhase::Up
                                                      : PointerPhase::Move;
        events.OnPointer(phase, {f.x * Width(), f.y * Height()});
    }

    static void KeyDown(SDL_Keycode key, PlatformEvents& events) {
        switch (key) {
            case SDLK_BACKSPACE:
                events.OnKey(Key::Backspace);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                events.OnKey(Key::Enter);
                break;
            case SDLK_ESCAPE:
                events.OnKey(Key::Escape);
                break;
            default:
                break;
        }
    }

    SubsystemGuard _video;
    WindowPtr _window;
    std::unique_ptr<SoftwareFrame> _frame;
};

}  // namespace

std::unique_ptr<IRenderBackend> CreateWindowBackend(const WindowSettings& settings) {
    return std::make_unique<WindowBackend>(settings);
}

bool WindowSystemAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool available = !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

}  // namespace Engine::Sdl
