/*
 * Registers the application settings, the dialog data and the dialog components in one call, which
 * must precede DialogManager::Initialize, because data from content finds its dialog class by
 * registered name.
 */
#include "framework/ui/DialogTypes.h"

#include "engine/platform/ApplicationSettings.h"
#include "framework/ui/DialogManager.h"
#include "framework/ui/ModalDialogs.h"
#include "framework/ui/RateDialog.h"

namespace Kestra::UI {

void RegisterDialogTypes() {
    Engine::ApplicationSettings::Register();
    ModalDialogData::Register();
    DialogManager::Register();
    YesNoDialog::Register();
    NotificationOkDialog::Register();
    InputDialog::Register();
    AutoHideNotificationDialog::Register();
    RateDialog::Register();
}

}  // namespace Kestra::UI
