/*
 * Tests how the dialog manager picks a template by dialog class and id, reports missing data, and
 * reuses pooled dialogs. Each test adds its data first, calls Initialize, and then asks for a
 * dialog. The static AdditionalSortOrder serves as a count of open dialogs: it is 1 with a single
 * dialog shown and 0 when nothing was spawned.
 */
#include "framework/ui/ModalDialogs.h"
#include "framework/ui/RateDialog.h"
#include "tests/framework/ui/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra::UI;

const std::string kYesNoFields =
    R"("group":"{0}/Panel","yesButton":"{0}/Panel/Yes","noButton":"{0}/Panel/No","yestText":"{0}/Panel/Yes/Text")";

// Component references are paths that begin with the template's root name, so Fields("First")
// yields "First/Panel/Yes" for the yes button. The search restarts at the front after each
// replacement, so the name itself must not contain the placeholder.
std::string Fields(const std::string& name) {
    std::string fields = kYesNoFields;
    for (size_t at; (at = fields.find("{0}")) != std::string::npos;) fields.replace(at, 3, name);
    return fields;
}

class DialogManagerTest : public Testing::DialogFixture {
protected:
    Engine::GameObject& YesNoTemplate(const std::string& name) {
        return MakeTemplate(name, "YesNoDialog", Fields(name), {"Yes", "No"});
    }
};

TEST_F(DialogManagerTest, TheFirstEntryOfAClassAndIdWins) {
    // This entry has the right class but another id, so picking by class alone would return
    // "Other". The two after it match on both, and the earlier one must win.
    AddData<YesNoDialog>(DialogId::GenericOk, YesNoTemplate("Other"));
    AddData<YesNoDialog>(DialogId::GenericYesNo, YesNoTemplate("First"));
    AddData<YesNoDialog>(DialogId::GenericYesNo, YesNoTemplate("Second"));
    manager->Initialize();
    YesNoDialog* dialog = nullptr;
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericYesNo, dialog));
    EXPECT_EQ(dialog->Owner().Name(), "First");
    EXPECT_TRUE(dialog->Owner().ActiveInHierarchy());
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
}

TEST_F(DialogManagerTest, MissingDataIsOneLineAndNothingSpawns) {
    AddData<YesNoDialog>(DialogId::GenericYesNo, YesNoTemplate("Question"));
    manager->Initialize();
    struct Case {
        std::function<bool()> ask;
        const char* line;
    };
    for (const Case& c : {
             // Three ways to miss: the class has no data at all, the class is known but not under
             // this id, and pooling is asked for a class without data.
             Case{[this] {
                      NotificationOkDialog* notice = nullptr;
                      return manager->TryShowModalDialog(DialogId::GenericOk, notice);
                  },
                  "Modal Dialog Type does not exist NotificationOkDialog"},
             Case{[this] {
                      YesNoDialog* question = nullptr;
                      return manager->TryShowModalDialogDelayShow(DialogId::GenericAutoHide, question);
                  },
                  "No Modal Dialog Data with IdGenericAutoHide"},
             Case{[this] {
                      manager->PoolDialog<RateDialog>(DialogId::Rate, 3);
                      // PoolDialog's outcome is not read here, so a fixed false lets this case
                      // share the check below. The log line is what really tests it.
                      return false;
                  },
                  "Modal Dialog Type does not exist RateDialog"},
         }) {
        // Cleared for each case so that exactly one entry can be demanded, which also rules out a
        // second, follow-up error.
        log.Clear();
        EXPECT_FALSE(c.ask()) << c.line;
        ASSERT_EQ(log.Entries().size(), 1u) << c.line;
        EXPECT_EQ(log.Entries()[0].text, c.line);
        EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Error);
    }
    // A delayed show could still spawn something on the next frame, so one passes before the world
    // is searched.
    Step();
    EXPECT_EQ(world().FindFirst<YesNoDialog>(true), nullptr);
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

TEST_F(DialogManagerTest, APooledDialogComesBackShownAndTappable) {
    AddData<YesNoDialog>(DialogId::GenericYesNo, YesNoTemplate("Question"));
    manager->Initialize();
    manager->PoolDialog<YesNoDialog>(DialogId::GenericYesNo, 1);
    YesNoDialog* first = nullptr;
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericYesNo, first));
    // Half a second is left for the dialog to open before the tap, and the same again for it to
    // close afterwards.
    StepSeconds(0.5);
    Tap(*first, "Panel/No");
    StepSeconds(0.5);
    // A pooled dialog is switched off rather than destroyed, which is why `first` can still be
    // read here and compared below.
    EXPECT_FALSE(first->Owner().ActiveSelf());

    YesNoDialog* again = nullptr;
    ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericYesNo, again));
    EXPECT_EQ(again, first);
    int yes = 0;
    again->SetYesCallback([&yes] { ++yes; });
    StepSeconds(0.5);
    Tap(*again, "Panel/Yes");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(SortingOrder(*again), 11);  // lifted once from the template's 10, not once per showing
}

}  // namespace
