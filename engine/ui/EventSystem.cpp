/*
 * Turns raw pointer and key input into calls on UI components. A pointer event goes through a
 * raycast over the collected UI elements to a graphic, and from there up the object tree to the
 * nearest enabled handler of the wanted kind. The press state is carried from PointerDown through
 * PointerMove to PointerUp; a move or release without a press is ignored. Targets are held weakly
 * and cast again for use, since a callback may destroy components.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTraversal.h"

#include <vector>

namespace Engine {
namespace {


// Flips y: on a screen 1080 pixels high, 100 from the top becomes 980 from the bottom.
Vec2 ToCanvasSpace(Vec2 screen) { return {screen.x, static_cast<float>(Screen::Height()) - screen.y}; }

bool Touchable(const Canvas* canvas) {
    auto* receiver = canvas ? canvas->Owner().GetComponent<TouchReceiver>() : nullptr;
    return receiver && receiver->IsActiveAndEnabled();
}

// The first active component of type T on the object or above it.
template <class T>
Component* FindAbove(GameObject* object) {
    // A disabled match does not end the search; it goes on to the next component and then to the
    // parent.
    for (; object; object = object->Parent())
        for (const auto& c : object->Components())
            if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

template <class T>
T* As(const Weak<Component>& component) {
    // A component that is gone gives null here, and the cast passes null through, so callers need
    // one check.
    return dynamic_cast<T*>(component.Get());
}

}  // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() { return ScopedCurrent<EventSystem>::Get(); }

Graphic* EventSystem::Raycast(Vec2 screen) const {
    Vec2 point = ToCanvasSpace(screen);
    std::vector<UiElement> elements;
    CollectUiElements(elements);
    // Later elements lie on top, so the walk runs backwards. A rejected element lets the search go
    // on below it.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->graphic->TouchTarget() || !it->blocksTouches || !Touchable(it->canvas)) continue;
        if (it->clip && !it->clip->Contains(point)) continue;
        if (it->graphic->GetRectTransform().ContainsWorldPoint(point)) return it->graphic;
    }
    return nullptr;
}

Component* EventSystem::PressTarget(Vec2 screen) const {
    Graphic* hit = Raycast(screen);
    return FindAbove<IPointerHandler>(hit ? &hit->Owner() : nullptr);
}

PointerEventData EventSystem::EventAt(Vec2 screen) {
    PointerEventData data{screen, _pressScreen, screen - _lastScreen, ToCanvasSpace(screen)};
    // The next delta counts from here, so build the data once per input; a second call would give
    // a zero delta.
    _lastScreen = screen;
    return data;
}

void EventSystem::PointerDown(Vec2 screen) {
    // A second press without a release ends the first at its last known point, so its handler
    // still gets its closing call.
    if (_down) PointerUp(_lastScreen);
    _down = true;
    _dragging = false;
    _pressScreen = _lastScreen = screen;
    PointerEventData data = EventAt(screen);
    Graphic* hit = Raycast(screen);
    GameObject* object = hit ? &hit->Owner() : nullptr;
    Component* handler = FindAbove<IPointerHandler>(object);
    // A handler that is not interactable swallows the press.
    _pressed = handler && dynamic_cast<IPointerHandler*>(handler)->IsInteractable() ? handler : nullptr;
    // Found apart from the press handler, so a swallowed press can still become a drag.
    _dragTarget = FindAbove<IDragHandler>(object);
    if (auto* pressed = As<IPointerHandler>(_pressed)) pressed->OnPointerDown(data);
}

void EventSystem::PointerMove(Vec2 screen) {
    if (!_down) return;
    PointerEventData data = EventAt(screen);
    auto* drag = As<IDragHandler>(_dragTarget);
    if (!drag) return;
    // With the default threshold of 10, a move of (6, 8) has length 10 and stays a tap; (7, 8)
    // starts a drag.
    if (!_dragging && (screen - _pressScreen).Length() > _dragThreshold) {
        _dragging = true;
        // The pressed handler gets its up call before the drag begins, and is then forgotten so
        // that the release cannot click it.
        if (auto* pressed = As<IPointerHandler>(_pressed)) pressed->OnPointerUp(data);
        _pressed.Reset();
        drag->OnBeginDrag(data);
    }
    if (_dragging) drag->OnDrag(data);
}

void EventSystem::PointerUp(Vec2 screen) {
    if (!_down) return;
    // A release at a new point counts as a move first, so a jump past the threshold ends as a
    // drag, not a tap.
    if (screen != _lastScreen) PointerMove(screen);
    _down = false;
    PointerEventData data = EventAt(screen);
    if (_dragging) {
        if (auto* drag = As<IDragHandler>(_dragTarget)) drag->OnEndDrag(data);
        _dragging = false;
        return;
    }
    auto* pressed = As<IPointerHandler>(_pressed);
    if (pressed) pressed->OnPointerUp(data);
    Graphic* hit = Raycast(screen);
    Component* released = FindAbove<IPointerHandler>(hit ? &hit->Owner() : nullptr);
    bool tapped = pressed && released == _pressed.Get() && pressed->IsInteractable();
    _pressed.Reset();
    if (tapped) {
        pressed->OnPointerClick(data);
        Click(data);
    } else if (!released) {
        SetSelected(nullptr);
    }
}

void EventSystem::Click(const PointerEventData&) {
    // Handlers may have gone with the tap (a button that closes its dialog), so look again.
    Graphic* hit = Raycast(_lastScreen);
    Component* text = FindAbove<ITextInputHandler>(hit ? &hit->Owner() : nullptr);
    SetSelected(text);
}

void EventSystem::Tap(Vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void EventSystem::SetSelected(Component* component) {
    if (component == _selected.Get()) return;
    // The old handler is told while it is still the selected one; the new one is stored before its
    // OnSelect. Switching between two fields calls the listener with true again.
    if (auto* old = As<ITextInputHandler>(_selected)) old->OnDeselect();
    _selected = component;
    if (auto* now = As<ITextInputHandler>(_selected)) now->OnSelect();
    if (_textInputListener) _textInputListener(_selected.Get() != nullptr);
}

void EventSystem::TextInput(std::string_view utf8) {
    if (auto* handler = As<ITextInputHandler>(_selected)) handler->OnTextInput(utf8);
}

bool EventSystem::KeyPress(Key key) {
    if (auto* field = As<ITextInputHandler>(_selected)) {
        if (field->OnKey(key)) SetSelected(nullptr);
        // An edited field takes the key even if it has no use for it, so key handlers stay silent
        // during an edit.
        return true;
    }
    std::erase_if(_keyHandlers, [](const Weak<Component>& handler) { return !handler; });
    // A handler may add or remove handlers; the ones of this press stay as they were.
    const std::vector<Weak<Component>> handlers = _keyHandlers;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (auto* handler = As<IKeyHandler>(*it); handler && handler->OnKey(key)) return true;
    return false;
}

void EventSystem::AddKeyHandler(Component& handler) {
    // Adding a handler again moves it to the end, where it is asked first, and keeps it from being
    // called twice.
    RemoveKeyHandler(handler);
    _keyHandlers.emplace_back(&handler);
}

void EventSystem::RemoveKeyHandler(Component& handler) {
    std::erase_if(_keyHandlers, [&](const Weak<Component>& added) { return added.Get() == &handler; });
}

}  // namespace Engine
