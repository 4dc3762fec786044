/*
 * Awake settles the label and the id, Start registers the holder, and the service then calls
 * OnLocalizing, which looks up the id, runs the modifiers and hands the result to the subclass's
 * Show.
 */
#include "data/texts/TextLocalizer.h"

#include "data/texts/LocalizeExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"

namespace Kestra::Localization {

std::string BaseTextLocalizer::Text() const { return textComponent ? textComponent->Text() : std::string(); }

void BaseTextLocalizer::OnLocalizing(SystemLanguage) {
    Engine::Label* label = textComponent.Get();
    if (!label) return;
    Show(*label, _stringProcessor.Process(RegisteredLocalizationService().GetLocalizedString(id)));
}

void BaseTextLocalizer::Awake() {
    // With a label already set this returns early, so an empty id stays empty; only a label found
    // here lends its text, read before a localized one replaces it.
    if (textComponent) return;
    textComponent = Owner().GetComponent<Engine::Label>();
    if (textComponent && id.empty()) id = textComponent->Text();
}

void BaseTextLocalizer::Start() {
    if (!textComponent) Engine::Log::Error("Text localizer on {0} has no label to show id {1}", Owner().Name(), id);
    RegisteredLocalizationService().Register(*this);
}

void BaseTextLocalizer::OnDestroy() {
    // Quietly: without a service there is nothing to leave.
    if (auto* service = Services::ServiceLocator::GetService<ILocalizationService>()) service->Unregister(*this);
}

void TextLocalizer::Show(Engine::Label& label, std::string text) const { label.SetText(std::move(text)); }

void RichTextLocalizer::Show(Engine::Label& label, std::string text) const {
    label.SetRichText(true);
    label.SetText(std::move(text));
}

}  // namespace Kestra::Localization
