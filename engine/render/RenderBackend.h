#pragma once
// What the engine needs of a drawing backend: draw a frame, read it back, and pass on what the
// platform reports (pointer, keys, window changes). Implementations: the SDL software backends in
// engine/render/sdl/ (window and headless) and NullRenderBackend.
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class DrawList;
class Texture;

enum class PointerPhase { Down, Move, Up };
// Escape is also a phone's back button.
enum class Key { Backspace, Enter, Escape, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9 };

// 1 to 9 for the number keys, 0 for the others.
constexpr int DigitOf(Key key) {
    int digit = static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1;
    return digit >= 1 && digit <= 9 ? digit : 0;
}

// "Escape", "Enter", "Backspace", or the digit ("1" to "9").
std::string_view KeyName(Key key);

// Receives platform input and window notifications; screen points are pixels, origin top left.
class PlatformEvents {
public:
    virtual ~PlatformEvents() = default;
    virtual void OnPointer(PointerPhase phase, Vec2 screen) = 0;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(Key key) = 0;
    virtual void OnResize(int width, int height) = 0;
    virtual void OnFocus(bool focused) = 0;
    virtual void OnQuit() = 0;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Resizes the drawing surface (a window does this itself and reports OnResize).
    virtual void Resize(int width, int height) = 0;
    // Draws and shows one frame.
    virtual void Render(const DrawList& frame) = 0;
    // The last frame's pixels, or null for a backend that keeps none.
    virtual std::shared_ptr<Texture> ReadPixels() const = 0;
    // Writes the last frame as a PNG file; false, with an error in the log, when that fails.
    virtual bool SaveScreenshot(const std::string& path) const = 0;
    // Delivers what happened since the last call.
    virtual void PollEvents(PlatformEvents&) {}
    // Keyboard text entry (a phone shows its keyboard) while a text field is being edited.
    virtual void SetTextInputActive(bool) {}
    // False while nobody can see the frames (a minimised or hidden window): nothing needs drawing.
    virtual bool Showing() const { return true; }
    // Whether the last Render put anything new on screen (a backend that does not tell says yes).
    virtual bool FrameChanged() const { return true; }
    // Returns when the platform has input for PollEvents or after `seconds`, whichever comes first.
    virtual void WaitForInput(double seconds);
};

// Draws nothing: for tests and tools that need layout and input but no pixels.
class NullRenderBackend final : public IRenderBackend {
public:
    NullRenderBackend(int width, int height) : _width(width), _height(height) {}

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void Resize(int width, int height) override {
        _width = width;
        _height = height;
    }
    void Render(const DrawList&) override {}
    std::shared_ptr<Texture> ReadPixels() const override { return nullptr; }
    bool SaveScreenshot(const std::string& path) const override;

private:
    int _width;
    int _height;
};

}  // namespace Engine
