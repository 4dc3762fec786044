#pragma once
// The animated dialogs: a question with yes and no, a notice with an ok button, a notice that
// floats up and hides itself, and a text prompt. Each is the component of its template's root;
// what it shows is set after the dialog manager spawns it.
#include "engine/core/Weak.h"
#include "framework/ui/BaseModalDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class InputField;
class Label;
class RectTransform;
}  // namespace Engine

namespace Kestra::UI {

using DialogAction = std::function<void()>;

// A dialog with a message that goes back to the dialog manager's pool once hidden, so one shown
// often does not pile up.
class PooledTextDialog : public SimpleAnimModalDialog {
public:
    void SetContentText(std::string text);

    // Authored in the template: the label of the message.
    Engine::Weak<Engine::Label> contentText;

protected:
    void OnHideComplete() override { ReturnToPool(); }
};

class YesNoDialog : public Engine::ComponentOf<YesNoDialog, PooledTextDialog> {
public:
    static void Register();

    void SetYesCallback(DialogAction action) { _onClickYesEvent.push_back(std::move(action)); }
    void SetNoCallback(DialogAction action) { _onClickNoEvent.push_back(std::move(action)); }
    void SetYesText(std::string text);
    void SetNoText(std::string text);

    // The yes callbacks, then Hide.
    void OnClickYes();
    // Pops out, runs the no callbacks (a yes runs them too, as it closes through here) and drops
    // every callback.
    void Hide() override;

protected:
    void Awake() override;

private:
    Engine::Weak<Engine::Button> yesButton;
    Engine::Weak<Engine::Button> noButton;
    Engine::Weak<Engine::Label> yestText;
    Engine::Weak<Engine::Label> noText;
    std::vector<DialogAction> _onClickYesEvent;
    std::vector<DialogAction> _onClickNoEvent;
};

class NotificationOkDialog : public Engine::ComponentOf<NotificationOkDialog, PooledTextDialog> {
public:
    static void Register();

    // Stays for the life of the dialog object, across showings.
    void AddOnHideAction(DialogAction action) { _onHide.push_back(std::move(action)); }
    void SetButtonText(std::string text);

    // Pops out, then raises OnHide (once per showing).
    void Hide() override;

protected:
    void Awake() override;

private:
    Engine::Weak<Engine::Button> okButton;
    Engine::Weak<Engine::Label> buttonText;
    std::vector<DialogAction> _onHide;
};

class InputDialog : public Engine::ComponentOf<InputDialog, PooledTextDialog> {
public:
    static void Register();

    // Called with the field's text when ok is tapped.
    void SetOnOk(std::function<void(const std::string&)> onOk) { _onOk = std::move(onOk); }
    Engine::InputField* Input() const { return input.Get(); }

protected:
    void Awake() override;

private:
    // The ok callback with the field's text, then Hide.
    void OnClickOk();

    Engine::Weak<Engine::InputField> input;
    Engine::Weak<Engine::Button> okButton;
    Engine::Weak<Engine::Button> closeButton;
    std::function<void(const std::string&)> _onOk;
};

}  // namespace Kestra::UI

namespace Kestra {

// Floats up by `upDistance` canvas units while it shows, and hides itself after `duration`
// seconds.
class AutoHideNotificationDialog : public Engine::ComponentOf<AutoHideNotificationDialog, UI::SimpleAnimModalDialog> {
public:
    static void Register();

    void Show() override;
    void SetText(std::string text);

    float duration = 1.6f;
    float upDistance = 120;

protected:
    void Update() override;
    void OnHideComplete() override { ReturnToPool(); }

private:
    // Moves the notice up by the part of `duration` shown so far.
    void Rise();

    Engine::Weak<Engine::RectTransform> rectTransform;
    Engine::Weak<Engine::Label> textUi;
    // Where a showing starts, read at the first Show.
    std::optional<float> _startY;
    float _shownFor = 0;  // seconds
};

}  // namespace Kestra
