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
    text = CutToLimit(Valid(text), characterLimit_);
    if (text == text_) return;
    text_ = std::move(text);
    Refresh();
    onValueChanged_.Invoke(text_);
}

void InputField::SetTextComponent(Label* label) {
    textComponent_ = label;
    Refresh();
}

void InputField::SetPlaceholder(Label* label) {
    placeholder_ = label;
    Refresh();
}

void InputField::OnSelect() {
    focused_ = true;
    Refresh();
}

void InputField::OnDeselect() {
    focused_ = false;
    Refresh();
    onEndEdit_.Invoke(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
    // Line breaks do not belong in a one-line field.
    std::string typed;
    for (char c : Valid(utf8))
        if (c != '\n' && c != '\r') typed.push_back(c);
    SetText(text_ + typed);
}

bool InputField::OnKey(Key key) {
    if (key == Key::Backspace && !text_.empty()) {
        auto end = text_.end();
        utf8::prior(end, text_.begin());
        SetText(std::string(text_.begin(), end));
    }
    return key == Key::Enter || key == Key::Escape;
}

void InputField::RemapReferences(const CloneMap& map) {
    map.Remap(textComponent_);
    map.Remap(placeholder_);
    onValueChanged_.RemapReferences(map);
    onEndEdit_.RemapReferences(map);
}

void InputField::Refresh() const {
    if (Label* label = textComponent_.Get()) label->SetText(focused_ ? text_ + "|" : text_);
    if (Label* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty() && !focused_);
}

}  // namespace Engine
