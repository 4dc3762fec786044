#pragma once
// Components that keep a label showing the localized text of an id: registered with the
// localization service from their start until they are destroyed, and refreshed by it at every
// language change. The text passes through the holder's string modifiers before it is shown.
#include "framework/localization/ILocalizable.h"
#include "data/texts/StringProcessor.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <string>

namespace Engine {
class Label;
}

namespace Kestra::Localization {

class BaseTextLocalizer : public Engine::Component, public ILocalizable {
public:
    // When empty on the first activation, the label on the same object; its text then becomes
    // the id if none is set, as for a holder just added to a label.
    Engine::Weak<Engine::Label> textComponent;
    std::string id;
    Strings::StringProcessor _stringProcessor;

    // The label's current text (empty without a label).
    std::string Text() const;

    // Always in the service's current language.
    void OnLocalizing(SystemLanguage language) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void Show(Engine::Label& label, std::string text) const = 0;
};

// For a plain label: the text is set as it is, the label's own rich-text setting stays.
class TextLocalizer final : public Engine::ComponentOf<TextLocalizer, BaseTextLocalizer> {
protected:
    void Show(Engine::Label& label, std::string text) const override;
};

// For a rich-text label: the label reads the text's markup.
class RichTextLocalizer final : public Engine::ComponentOf<RichTextLocalizer, BaseTextLocalizer> {
protected:
    void Show(Engine::Label& label, std::string text) const override;
};

}  // namespace Kestra::Localization
