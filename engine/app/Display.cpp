/*
 * Connects a Host to a render backend, the UI event system and the global font and screen size.
 * The constructor picks the backend, swaps in the font and size and hooks two frame phases; the
 * destructor undoes this. BeforeUpdate passes on platform input, then the queued input, and both
 * end in the same event system calls, so scripts and people drive the game alike. Render builds
 * one draw list from the world and the canvases and gives it to the backend.
 */
#include "engine/app/Display.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

std::unique_ptr<IRenderBackend> CreateBackend(DisplayMode mode, const DisplaySettings& settings) {
    switch (mode) {
        case DisplayMode::Window: {
            // The casts keep integer division from giving 0: the default 540 by 960 has the shape
            // 0.5625.
            const float shape = float(settings.width) / float(settings.height);
            auto window = Sdl::CreateWindowBackend(
                {settings.width, settings.height, settings.title, settings.resizable, {shape, shape}, settings.raster});
            if (!window) throw NoDisplayError();
            return window;
        }
        case DisplayMode::Headless:
            return Sdl::CreateHeadlessBackend(settings.width, settings.height, settings.raster);
        // Only Null gets here from the constructor, which resolves Auto before it calls this.
        default:
            return std::make_unique<NullRenderBackend>(settings.width, settings.height);
    }
}

}  // namespace

DisplayMode Display::Resolve(DisplayMode mode) {
    if (mode != DisplayMode::Auto) return mode;
    return Sdl::WindowSystemAvailable() ? DisplayMode::Window : DisplayMode::Headless;
}

Display::Display(Host& host, DisplaySettings settings)
    : _host(host),
      _mode(Resolve(settings.mode)),
      _buildsDrawList(_mode != DisplayMode::Null || settings.drawListWithoutPixels),
      _backend(CreateBackend(_mode, settings)),
      _previousWidth(Screen::Width()),
      _previousHeight(Screen::Height()) {
    // The font comes first: without it the display would show no text, which is better said at once.
    std::shared_ptr<Font> font = _mode == DisplayMode::Null ? nullptr : Sdl::LoadSystemFont(settings.fonts);
    // Kept so the destructor can put it back; in Null mode the default font is set to null.
    _previousFont = Font::SetDefault(std::move(font));
    Screen::SetSize(_backend->Width(), _backend->Height());
    _events.SetTextInputListener([this](bool active) { _backend->SetTextInputActive(active); });
    _handlers.push_back(_host.AddPhaseHandler(FramePhase::BeforeUpdate, [this] { BeforeUpdate(); }));
    _handlers.push_back(_host.AddPhaseHandler(FramePhase::Render, [this] { Render(); }));
}

Display::~Display() {
    // The handlers capture this display, so they must leave the host before its members go. The
    // saved font and size come back correctly when displays are destroyed in reverse order of
    // creation.
    for (size_t id : _handlers) _host.RemovePhaseHandler(id);
    Font::SetDefault(std::move(_previousFont));
    Screen::SetSize(_previousWidth, _previousHeight);
}

Display* Display::Current() { return ScopedCurrent<Display>::Get(); }

void Display::Resize(int width, int height) {
    _backend->Resize(width, height);
    // A window keeps the game's shape inside it.
    OnResize(_backend->Width(), _backend->Height());
}

void Display::QueueTap(Vec2 screen) {
    // Both halves are delivered in the same frame, one after the other.
    QueuePointer(PointerPhase::Down, screen);
    QueuePointer(PointerPhase::Up, screen);
}

void Display::QueuePointer(PointerPhase phase, Vec2 screen) {
    // The text and key are fillers: BeforeUpdate reads just the fields that belong to the kind.
    _queued.push_back({QueuedInput::Kind::Pointer, phase, screen, {}, Key::Enter});
}

void Display::QueueText(std::string utf8) {
    _queued.push_back({QueuedInput::Kind::Text, PointerPhase::Down, {}, std::move(utf8), Key::Enter});
}

void Display::QueueKey(Key key) { _queued.push_back({QueuedInput::Kind::Key, PointerPhase::Down, {}, {}, key}); }

void Display::BeforeUpdate() {
    _backend->PollEvents(*this);
    // Handlers may queue more input; that waits for the next frame.
    auto queued = std::move(_queued);
    // A moved-from vector need not be empty, and leftovers would be delivered twice.
    _queued.clear();
    for (const QueuedInput& input : queued) {
        switch (input.kind) {
            case QueuedInput::Kind::Pointer:
                Deliver(input.phase, input.screen);
                break;
            case QueuedInput::Kind::Text:
                _events.TextInput(input.text);
                break;
            case QueuedInput::Kind::Key:
                Press(input.key);
                break;
        }
    }
}

void Display::Render() {
    // Done even while the window is hidden, so the screen size follows the backend before the
    // return below.
    Screen::SetSize(_backend->Width(), _backend->Height());
    if (!_backend->Showing()) return;  // the last frame stays for screenshots
    _frame.Clear();
    if (!_buildsDrawList) {
        Canvas::ForceUpdateCanvases(_host.GetWorld());  // taps still hit-test the layout
        return;
    }
    _worldPass.Build(_host.GetWorld(), _frame);
    _uiPass.Build(_host.GetWorld(), _frame);
    _backend->Render(_frame);
    // An image not drawn 120 frames (two seconds) after its load is decoded ahead of its first showing.
    Texture::DecodeWaiting(120);
}

void Display::OnPointer(PointerPhase phase, Vec2 screen) {
    if (_observer && phase == PointerPhase::Down) {
        // Looked up before Deliver, since the press itself may change or remove what lies under
        // the pointer.
        Component* target = _events.PressTarget(screen);
        _observer({screen, target ? target->Owner().Name() : std::string(), std::nullopt});
    }
    Deliver(phase, screen);
}

void Display::OnKey(Key key) {
    if (_observer) _observer({std::nullopt, {}, key});
    Press(key);
}

// Escape that nothing on screen takes (no back to go to) quits, as a phone's back button does on
// the first screen.
void Display::Press(Key key) {
    // Platform keys and queued ones both pass here, so a queued Escape can quit too.
    if (!_events.KeyPress(key) && key == Key::Escape) _host.Quit();
}

void Display::Deliver(PointerPhase phase, Vec2 screen) {
    switch (phase) {
        case PointerPhase::Down:
            _events.PointerDown(screen);
            break;
        case PointerPhase::Move:
            _events.PointerMove(screen);
            break;
        case PointerPhase::Up:
            _events.PointerUp(screen);
            break;
    }
}

// Resize calls this itself with the size the backend reports, which may differ from the one asked
// for.
void Display::OnResize(int width, int height) { Screen::SetSize(width, height); }

void Display::OnFocus(bool focused) { _host.SetFocus(focused); }

void Display::OnQuit() { _host.Quit(); }

}  // namespace Engine
