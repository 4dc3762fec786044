/*
 * Keeps the text of a one-line entry and mirrors it into its labels. Typing and Backspace both go
 * through SetText, which repairs, cuts and compares before it stores, refreshes the labels and
 * notifies. The caret is added for display in Refresh and does not enter the stored text.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Label.h"

#include <utf8.h>

#include <iterator>

namespace Engine {
namespace {

// The first `limit` code points of a valid UTF-8 text (all of it for limit 0).
std::string CutToLimit(const std::string& text, size_t limit) {
    if (limit == 0) return text;
    auto end = text.begin();
    // Steps by whole code points, so a character of several bytes is not split; the text must
    // already be valid.
    for (size_t n = 0; n < limit && end != text.end(); ++n) utf8::next(end, text.end());
    return std::string(text.begin(), end);
}

std::string Valid(std::string_view utf8) {
    std::string valid;
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
    return valid;
}

}  // namespace

void InputField::SetText(std::string text) {
    // Repair comes before the cut because utf8::next throws on invalid bytes.
    text = CutToLimit(Valid(text), _characterLimit);
    // Typing at the limit ends here, without an event.
    if (text == _text) return;
    _text = std::move(text);
    Refresh();
    _onValueChanged.Invoke(_text);
}

void InputField::SetTextComponent(Label* label) {
    _textComponent = label;
    Refresh();
}

void InputField::SetPlaceholder(Label* label) {
    _placeholder = label;
    Refresh();
}

void InputField::OnSelect() {
    _focused = true;
    Refresh();
}

void InputField::OnDeselect() {
    _focused = false;
    Refresh();
    _onEndEdit.Invoke(_text);
}

void InputField::OnTextInput(std::string_view utf8) {
    // Line breaks do not belong in a one-line field.
    std::string typed;
    // Dropping single bytes is fine: in UTF-8, bytes of multi-byte characters are 0x80 or above.
    for (char c : Valid(utf8))
        if (c != '\n' && c != '\r') typed.push_back(c);
    SetText(_text + typed);
}

bool InputField::OnKey(Key key) {
    if (key == Key::Backspace && !_text.empty()) {
        auto end = _text.end();
        utf8::prior(end, _text.begin());
        SetText(std::string(_text.begin(), end));
    }
    // True makes EventSystem::KeyPress deselect the field, and OnDeselect then reports the end of
    // the edit.
    return key == Key::Enter || key == Key::Escape;
}

void InputField::RemapReferences(const CloneMap& map) {
    map.Remap(_textComponent);
    map.Remap(_placeholder);
    _onValueChanged.RemapReferences(map);
    _onEndEdit.RemapReferences(map);
}

void InputField::Refresh() const {
    if (Label* label = _textComponent.Get()) label->SetText(_focused ? _text + "|" : _text);
    if (Label* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty() && !_focused);
}

}  // namespace Engine
