/*
 * Ties a Host's frame phases to a render backend, the screen size, the default font and input.
 * Before the update, backend events and then queued input are delivered; in the render phase the
 * world and the UI are built into one draw list for the backend. The constructor replaces the
 * global font, screen size and current display, and the destructor puts the earlier ones back, so
 * displays have to be destroyed in reverse order. The host must outlive the display, which unhooks
 * its handlers from it.
 */
#include "engine/render/Display.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

Display* current = nullptr;

// Expects a resolved mode: Auto would fall into the default case and get the null backend.
std::unique_ptr<IRenderBackend> CreateBackend(DisplayMode mode, const DisplaySettings& settings) {
    switch (mode) {
        case DisplayMode::Window:
            return Sdl::CreateWindowBackend({settings.width, settings.height, settings.title, settings.resizable});
        case DisplayMode::Headless:
            return Sdl::CreateHeadlessBackend(settings.width, settings.height);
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
    : host_(host),
      mode_(Resolve(settings.mode)),
      buildsDrawList_(mode_ != DisplayMode::Null || settings.drawListWithoutPixels),
      backend_(CreateBackend(mode_, settings)),
      previous_(current),
      previousWidth_(Screen::Width()),
      previousHeight_(Screen::Height()) {
    // The font comes first: without it the display would show no text, which is better said at once.
    std::shared_ptr<Font> font = mode_ == DisplayMode::Null ? nullptr : Sdl::LoadSystemFont(settings.fonts);
    previousFont_ = Font::SetDefault(std::move(font));
    Screen::SetSize(backend_->Width(), backend_->Height());
    // This listener and the two handlers below capture `this`, so the display must stay at one
    // address while they are registered.
    events_.SetTextInputListener([this](bool active) { backend_->SetTextInputActive(active); });
    handlers_.push_back(host_.AddPhaseHandler(FramePhase::BeforeUpdate, [this] { BeforeUpdate(); }));
    handlers_.push_back(host_.AddPhaseHandler(FramePhase::Render, [this] { Render(); }));
    current = this;
}

Display::~Display() {
    // Unhooked first, so that no phase can call into a display that is being torn down.
    for (size_t id : handlers_) host_.RemovePhaseHandler(id);
    Font::SetDefault(std::move(previousFont_));
    Screen::SetSize(previousWidth_, previousHeight_);
    // If a newer display is current, it stays current.
    if (current == this) current = previous_;
}

Display* Display::Current() { return current; }

void Display::Resize(int width, int height) {
    // The screen size follows at once instead of at the next Render, so code that runs in between
    // already sees the new size.
    backend_->Resize(width, height);
    OnResize(width, height);
}

void Display::QueueTap(Vec2 screen) {
    // Both phases are queued together and so arrive in the same BeforeUpdate, Down before Up.
    QueuePointer(PointerPhase::Down, screen);
    QueuePointer(PointerPhase::Up, screen);
}

void Display::QueuePointer(PointerPhase phase, Vec2 screen) {
    // The text and key are fillers here: BeforeUpdate reads only the fields that belong to the
    // kind. QueueText and QueueKey fill theirs the same way.
    queued_.push_back({QueuedInput::Kind::Pointer, phase, screen, {}, Key::Enter});
}

void Display::QueueText(std::string utf8) {
    queued_.push_back({QueuedInput::Kind::Text, PointerPhase::Down, {}, std::move(utf8), Key::Enter});
}

void Display::QueueKey(Key key) { queued_.push_back({QueuedInput::Kind::Key, PointerPhase::Down, {}, {}, key}); }

void Display::BeforeUpdate() {
    backend_->PollEvents(*this);
    // Handlers may queue more input; that waits for the next frame.
    auto queued = std::move(queued_);
    queued_.clear();
    // Looping over the local list matters: a handler that queues input appends to queued_, which
    // could reallocate it in the middle of the loop.
    for (const QueuedInput& input : queued) {
        switch (input.kind) {
            case QueuedInput::Kind::Pointer:
                OnPointer(input.phase, input.screen);
                break;
            case QueuedInput::Kind::Text:
                events_.TextInput(input.text);
                break;
            case QueuedInput::Kind::Key:
                events_.KeyPress(input.key);
                break;
        }
    }
}

void Display::Render() {
    // The backend's size is taken again each frame, before the layout and the passes that follow.
    Screen::SetSize(backend_->Width(), backend_->Height());
    frame_.Clear();
    if (!buildsDrawList_) {
        Canvas::ForceUpdateCanvases();  // taps still hit-test the layout
        return;
    }
    // The world goes in before the UI because commands are drawn in order, which puts the UI on
    // top.
    worldPass_.Build(host_.GetWorld(), frame_);
    uiPass_.Build(frame_);
    backend_->Render(frame_);
}

void Display::OnPointer(PointerPhase phase, Vec2 screen) {
    switch (phase) {
        case PointerPhase::Down:
            events_.PointerDown(screen);
            break;
        case PointerPhase::Move:
            events_.PointerMove(screen);
            break;
        case PointerPhase::Up:
            events_.PointerUp(screen);
            break;
    }
}

void Display::OnResize(int width, int height) { Screen::SetSize(width, height); }

void Display::OnFocus(bool focused) { host_.SetFocus(focused); }

void Display::OnQuit() { host_.Quit(); }

}  // namespace Engine
