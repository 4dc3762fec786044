#pragma once
// A one-line text entry. Tapping it starts editing: typed text is appended (up to the character
// limit, in code points), Backspace removes the last code point, Enter or Escape ends the edit, as
// does tapping elsewhere. The text label shows the text (with a caret while editing); the
// placeholder label shows while the text is empty and the field is not being edited.
#include "engine/ui/Selectable.h"

#include <string>

namespace Engine {

class Label;

class InputField : public ComponentOf<InputField, Selectable>, public ITextInputHandler {
public:
    const std::string& Text() const { return _text; }
    // Sets the text (cut to the limit) and notifies the value listeners when it changed.
    void SetText(std::string text);
    // Code points; 0 for no limit.
    size_t CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(size_t limit) { _characterLimit = limit; }
    bool IsFocused() const { return _focused; }

    Label* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Label* label);
    Label* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Label* label);

    UiEvent<const std::string&>& OnValueChanged() { return _onValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return _onEndEdit; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    bool OnKey(Key key) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Refresh() const;

    std::string _text;
    size_t _characterLimit = 0;
    bool _focused = false;
    Weak<Label> _textComponent;
    Weak<Label> _placeholder;
    UiEvent<const std::string&> _onValueChanged;
    UiEvent<const std::string&> _onEndEdit;
};

}  // namespace Engine
