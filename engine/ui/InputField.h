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
    const std::string& Text() const { return text_; }
    // Sets the text (cut to the limit) and notifies the value listeners when it changed.
    void SetText(std::string text);
    // Code points; 0 for no limit.
    size_t CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(size_t limit) { characterLimit_ = limit; }
    bool IsFocused() const { return focused_; }

    Label* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Label* label);
    Label* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Label* label);

    UiEvent<const std::string&>& OnValueChanged() { return onValueChanged_; }
    UiEvent<const std::string&>& OnEndEdit() { return onEndEdit_; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    bool OnKey(Key key) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Refresh() const;

    std::string text_;
    size_t characterLimit_ = 0;
    bool focused_ = false;
    Weak<Label> textComponent_;
    Weak<Label> placeholder_;
    UiEvent<const std::string&> onValueChanged_;
    UiEvent<const std::string&> onEndEdit_;
};

}  // namespace Engine
