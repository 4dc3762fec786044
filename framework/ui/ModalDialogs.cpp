/*
 * Gives the animated dialogs their component registration and behaviour. Awake ties a dialog's
 * buttons to its methods, and a tap ends in the virtual Hide, which starts the pop-out and raises
 * the close callbacks a dialog has. The floating notice has no buttons: Update counts its seconds
 * and hides it. The objects return to a pool, so Hide and Show settle what the next showing finds
 * dropped, kept or reset.
 */
#include "framework/ui/ModalDialogs.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace Kestra::UI {

namespace {

// The fields every animated dialog's template sets.
template <class T>
Engine::ComponentType<T>& AnimatedDialogFields(Engine::ComponentType<T>& type) {
    // These members are inherited, so their addresses have the base's pointer-to-member type; the
    // casts turn them into members of T for ComponentType<T>.
    return type.Ref("group", static_cast<Engine::Weak<Engine::CanvasGroup> T::*>(&T::group))
        .Field("fadeDuration", static_cast<float T::*>(&T::fadeDuration))
        .Field("scaleDuration", static_cast<float T::*>(&T::scaleDuration));
}

template <class T>
Engine::ComponentType<T>& TextDialogFields(Engine::ComponentType<T>& type) {
    return AnimatedDialogFields(type).Ref("contentText",
                                          static_cast<Engine::Weak<Engine::Label> T::*>(&T::contentText));
}

// With no label to write to, the text is dropped without an error.
void SetLabel(const Engine::Weak<Engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Code's listener on a button of the dialog; the dialog may be gone when it is tapped.
template <class T>
void OnTap(const Engine::Weak<Engine::Button>& button, T& dialog, void (T::*action)()) {
    if (!button) return;
    button->OnClick().AddListener([self = Engine::Weak<T>(&dialog), action] {
        // A call through a member pointer is still virtual, so a tap wired with
        // SimpleAnimModalDialog::Hide reaches YesNoDialog::Hide on a YesNoDialog.
        if (T* target = self.Get()) (target->*action)();
    });
}

void RunAll(const std::vector<DialogAction>& actions) {
    // An action may add another; it runs next time.
    const std::vector<DialogAction> running = actions;
    // Calling an empty std::function throws, so empty ones are passed over.
    for (const auto& action : running)
        if (action) action();
}

}  // namespace

void PooledTextDialog::SetContentText(std::string text) { SetLabel(contentText, std::move(text)); }

void YesNoDialog::Register() {
    Engine::ComponentType<YesNoDialog> type("YesNoDialog");
    TextDialogFields(type)
        .Ref("yesButton", &YesNoDialog::yesButton)
        .Ref("noButton", &YesNoDialog::noButton)
        .Ref("yestText", &YesNoDialog::yestText)
        .Ref("noText", &YesNoDialog::noText);
}

void YesNoDialog::Awake() {
    OnTap(yesButton, *this, &YesNoDialog::OnClickYes);
    // T is named because the dialog and the method would otherwise deduce two different classes.
    OnTap<SimpleAnimModalDialog>(noButton, *this, &SimpleAnimModalDialog::Hide);
}

void YesNoDialog::SetYesText(std::string text) { SetLabel(yestText, std::move(text)); }
void YesNoDialog::SetNoText(std::string text) { SetLabel(noText, std::move(text)); }

void YesNoDialog::OnClickYes() {
    // Must run before Hide, which empties this list.
    RunAll(_onClickYesEvent);
    Hide();
}

void YesNoDialog::Hide() {
    // A tap during the pop-out ends here, so one showing does not run the no callbacks twice.
    if (IsHiding()) return;
    SimpleAnimModalDialog::Hide();
    RunAll(_onClickNoEvent);
    // The object is reused, so callbacks left here would answer the next question too.
    _onClickYesEvent.clear();
    _onClickNoEvent.clear();
}

void NotificationOkDialog::Register() {
    Engine::ComponentType<NotificationOkDialog> type("NotificationOkDialog");
    TextDialogFields(type)
        .Ref("okButton", &NotificationOkDialog::okButton)
        .Ref("buttonText", &NotificationOkDialog::buttonText);
}

void NotificationOkDialog::Awake() { OnTap<SimpleAnimModalDialog>(okButton, *this, &SimpleAnimModalDialog::Hide); }

void NotificationOkDialog::SetButtonText(std::string text) { SetLabel(buttonText, std::move(text)); }

void NotificationOkDialog::Hide() {
    if (IsHiding()) return;
    SimpleAnimModalDialog::Hide();
    // The list is not cleared, so an action added again at each showing would run once more each
    // time.
    RunAll(_onHide);
}

void InputDialog::Register() {
    Engine::ComponentType<InputDialog> type("InputDialog");
    TextDialogFields(type)
        .Ref("input", &InputDialog::input)
        .Ref("okButton", &InputDialog::okButton)
        .Ref("closeButton", &InputDialog::closeButton);
}

void InputDialog::Awake() {
    OnTap<SimpleAnimModalDialog>(closeButton, *this, &SimpleAnimModalDialog::Hide);
    OnTap(okButton, *this, &InputDialog::OnClickOk);
}

void InputDialog::OnClickOk() {
    // A missing field gives the callback an empty string; with no callback set, ok only closes the
    // dialog.
    if (_onOk) _onOk(input ? input->Text() : std::string());
    Hide();
}

}  // namespace Kestra::UI

namespace Kestra {

void AutoHideNotificationDialog::Register() {
    Engine::ComponentType<AutoHideNotificationDialog> type("AutoHideNotificationDialog");
    UI::AnimatedDialogFields(type)
        .Ref("rectTransform", &AutoHideNotificationDialog::rectTransform)
        .Ref("textUi", &AutoHideNotificationDialog::textUi)
        .Field("duration", &AutoHideNotificationDialog::duration)
        .Field("upDistance", &AutoHideNotificationDialog::upDistance);
}

void AutoHideNotificationDialog::Show() {
    SimpleAnimModalDialog::Show();
    _shownFor = 0;
    if (Engine::RectTransform* rect = rectTransform.Get()) {
        // A pooled notice starts each showing where the template put it.
        if (!_startY) _startY = rect->AnchoredPosition().y;
        // With _shownFor at 0 this puts the notice back at _startY, undoing the last showing's
        // rise.
        Rise();
    }
}

void AutoHideNotificationDialog::Update() {
    SimpleAnimModalDialog::Update();
    if (!IsOpen()) return;
    _shownFor += Engine::Time::DeltaTime();
    Rise();
    if (_shownFor >= duration) Hide();
}

void AutoHideNotificationDialog::Rise() {
    Engine::RectTransform* rect = rectTransform.Get();
    if (!rect || !_startY) return;
    // A duration of zero or less counts as fully risen, which avoids the division. With 1.6
    // seconds and 120 units, 0.4 seconds gives 0.25, a rise of 30.
    const float risen = duration > 0 ? std::min(1.0f, _shownFor / duration) : 1.0f;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, *_startY + upDistance * risen});
}

void AutoHideNotificationDialog::SetText(std::string text) { UI::SetLabel(textUi, std::move(text)); }

}  // namespace Kestra
