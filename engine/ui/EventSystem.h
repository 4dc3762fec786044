#pragma once
// Routes the pointer and the keyboard to the UI. A press goes to the topmost graphic under the point
// that is a touch target on a canvas with an enabled TouchReceiver and whose groups all block
// touches (groups that don't block let the press through to what lies below). The press belongs to
// the first pointer handler on or above that graphic; when the handler is not interactable (its own
// flag or a group above it), the press is swallowed. Releasing over the same handler is a tap. A
// press that moves farther than the drag threshold turns into a drag of the nearest drag handler and
// taps nothing. A tapped text handler is selected and receives the typed text until something else
// is tapped or it ends the edit.
//
// Screen points are pixels from the top left, as the platform and screenshots give them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ScopedCurrent.h"
#include "engine/core/Weak.h"
#include "engine/render/RenderBackend.h"

#include <functional>
#include <string_view>

namespace Engine {

class Graphic;

struct PointerEventData {
    Vec2 screen;       // where the pointer is now
    Vec2 pressScreen;  // where it went down
    Vec2 delta;        // screen pixels since the last event, y down
    Vec2 position;     // canvas world space (screen pixels, y up)
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual bool IsInteractable() const { return true; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnTextInput(std::string_view utf8) = 0;
    // Returns true when the key ends the edit (the handler is then deselected).
    virtual bool OnKey(Key key) = 0;
};

// Takes key presses that no text field is editing: a choice's number keys, a screen's back key.
class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    // True when the key was used.
    virtual bool OnKey(Key key) = 0;
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently created event system that still exists, or null.
    static EventSystem* Current();

    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    // A press and release at one point.
    void Tap(Vec2 screen);
    void TextInput(std::string_view utf8);
    // The text field being edited takes the key; otherwise the key handlers do, the latest added
    // first. False when nobody used it.
    bool KeyPress(Key key);
    // A handler (a component that is an IKeyHandler) holds keys while it is added; one that is
    // destroyed drops out by itself.
    void AddKeyHandler(Component& handler);
    void RemoveKeyHandler(Component& handler);

    // The graphic a press at the point lands on, or null.
    Graphic* Raycast(Vec2 screen) const;
    // The component a press at the point goes to (a button, a field), or null.
    Component* PressTarget(Vec2 screen) const;
    // The text handler being edited, or null.
    Component* Selected() const { return _selected.Get(); }
    void SetSelected(Component* component);

    // Pixels a press may move and still be a tap.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }
    // Told when text entry starts and stops (a window shows or hides the keyboard input).
    void SetTextInputListener(std::function<void(bool)> listener) { _textInputListener = std::move(listener); }

private:
    PointerEventData EventAt(Vec2 screen);
    void Click(const PointerEventData& data);

    Weak<Component> _pressed;  // the pointer handler of the current press
    Weak<Component> _dragTarget;
    Weak<Component> _selected;
    std::vector<Weak<Component>> _keyHandlers;
    bool _down = false;
    bool _dragging = false;
    Vec2 _pressScreen;
    Vec2 _lastScreen;
    float _dragThreshold = 10;
    std::function<void(bool)> _textInputListener;
    ScopedCurrent<EventSystem> _current{*this};
};

}  // namespace Engine
