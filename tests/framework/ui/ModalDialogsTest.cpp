/*
 * Runs each kind of modal dialog through showing, tapping and closing, and checks its callbacks,
 * its lifetime and the sorting share it holds. The constructor registers one template per dialog
 * class before initializing the manager, and Show then returns a live dialog. A test that calls
 * PoolDialog first expects the same object back, switched off between showings; without that call
 * a closed dialog is destroyed. Many tests end by checking that AdditionalSortOrder is back at 0,
 * since this static count would otherwise carry over into the next test.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "framework/ui/ModalDialogs.h"
#include "framework/ui/RateDialog.h"
#include "tests/framework/ui/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra::UI;
using Kestra::AutoHideNotificationDialog;

class ModalDialogsTest : public Testing::DialogFixture {
protected:
    ModalDialogsTest() {
        AddData<YesNoDialog>(DialogId::GenericYesNo,
                             MakeTemplate("Q", "YesNoDialog",
                                          R"("group":"Q/Panel","contentText":"Q/Panel/Body","yesButton":"Q/Panel/Yes",
                                             "noButton":"Q/Panel/No","yestText":"Q/Panel/Yes/Text","noText":"Q/Panel/No/Text")",
                                          {"Yes", "No"}));
        // GenericOk is used again for InputDialog below. The two do not clash, because the manager
        // looks up data by class and id together.
        AddData<NotificationOkDialog>(
            DialogId::GenericOk,
            MakeTemplate("N", "NotificationOkDialog",
                         R"("group":"N/Panel","okButton":"N/Panel/Ok","buttonText":"N/Panel/Ok/Text")", {"Ok"}));
        // The auto-hide test depends on these numbers: 100 units over 1 second puts the panel at
        // 50 after half a second.
        AddData<AutoHideNotificationDialog>(
            DialogId::GenericAutoHide,
            MakeTemplate(
                "A", "AutoHideNotificationDialog",
                R"("group":"A/Panel","rectTransform":"A/Panel","textUi":"A/Panel/Body","duration":1,"upDistance":100)",
                {}));
        AddData<InputDialog>(
            DialogId::GenericOk,
            MakeTemplate(
                "I", "InputDialog",
                R"("group":"I/Panel","input":"I/Panel/Field","okButton":"I/Panel/Ok","closeButton":"I/Panel/Close")",
                {"Ok", "Close"}));
        AddData<RateDialog>(
            DialogId::Rate,
            MakeTemplate("R", "RateDialog",
                         R"("starButton":["R/Panel/S1","R/Panel/S2","R/Panel/S3","R/Panel/S4","R/Panel/S5"],
                            "submitBut":"R/Panel/Submit","laterBut":"R/Panel/Later","tmTittle":"R/Panel/Body")",
                         {"S1", "S2", "S3", "S4", "S5", "Submit", "Later"}));
        manager->Initialize();
    }

    template <class T>
    T& Show(DialogId id) {
        T* dialog = nullptr;
        // Throws instead of using an ASSERT macro, which works only in functions returning void.
        // The test then fails here rather than going on with a null dialog.
        if (!manager->TryShowModalDialog(id, dialog)) throw std::runtime_error("not shown");
        return *dialog;
    }

    // Take this before the dialog is closed: once it has been destroyed, the plain reference can
    // no longer be used, but the weak one can still be tested.
    template <class T>
    static Engine::Weak<T> Alive(T& dialog) {
        return Engine::Weak<T>(&dialog);
    }

    // A star counts as lit when the "Text" object below its button is active. Stars are numbered
    // from 1 to 5, and another number would find no object.
    static bool Lit(RateDialog& rate, int star) {
        return rate.GetTransform().Find("Panel/S" + std::to_string(star) + "/Text")->Owner().ActiveSelf();
    }
};

TEST_F(ModalDialogsTest, StackedDialogsAreLiftedAndGiveTheirShareBackOnce) {
    YesNoDialog& first = Show<YesNoDialog>(DialogId::GenericYesNo);
    NotificationOkDialog& second = Show<NotificationOkDialog>(DialogId::GenericOk);
    // Both templates have sorting order 10. The first dialog open adds 1 and the second adds 2, so
    // the later one is drawn on top.
    EXPECT_EQ(SortingOrder(first), 11);
    EXPECT_EQ(SortingOrder(second), 12);

    second.Hide();
    // The repeated Hide must not give the share back again, which would leave 0 here although the
    // first dialog is still open.
    second.Hide();
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
    EXPECT_TRUE(second.IsHiding());

    // Destroyed with its scene while open, a dialog gives its share back too.
    world().Destroy(first.Owner());
    Step();
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
    // By now the hidden second dialog has had time to finish closing. Its removal must not
    // subtract its share again, which would take the count to -1.
    StepSeconds(1);
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

TEST_F(ModalDialogsTest, YesRunsBothCallbackListsAndNoOnlyItsOwn) {
    struct Case {
        const char* button;
        std::vector<std::string> heard;
    };
    // Yes runs its own list and then the no list, so the second callback acts as a general
    // "closed" signal. No leaves the yes list alone.
    for (const Case& c : {Case{"Panel/Yes", {"yes", "no"}}, Case{"Panel/No", {"no"}}}) {
        YesNoDialog& dialog = Show<YesNoDialog>(DialogId::GenericYesNo);
        // The callbacks refer to this local, so the dialog must be gone before the iteration ends,
        // which the last check confirms.
        std::vector<std::string> heard;
        dialog.SetYesCallback([&heard] { heard.push_back("yes"); });
        dialog.SetNoCallback([&heard] { heard.push_back("no"); });
        dialog.SetYesText("Sure");
        EXPECT_EQ(dialog.GetTransform().Find("Panel/Yes/Text")->Owner().GetComponent<Engine::Label>()->Text(), "Sure");
        StepSeconds(0.5);
        auto alive = Alive(dialog);
        Tap(dialog, c.button);
        Tap(dialog, c.button);  // popping out: the group takes no more taps
        EXPECT_EQ(heard, c.heard) << c.button;
        StepSeconds(0.5);
        EXPECT_FALSE(alive) << "destroyed once popped out, as it came from no pool";
    }
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

TEST_F(ModalDialogsTest, NoticeRaisesOnHideOncePerShowing) {
    manager->PoolDialog<NotificationOkDialog>(DialogId::GenericOk, 1);
    NotificationOkDialog& notice = Show<NotificationOkDialog>(DialogId::GenericOk);
    int hidden = 0;
    notice.AddOnHideAction([&hidden] { ++hidden; });
    StepSeconds(0.5);
    Tap(notice, "Panel/Ok");
    // The tap has already hidden the notice, so this extra Hide must not raise the action again.
    notice.Hide();
    EXPECT_EQ(hidden, 1);
    StepSeconds(0.5);
    EXPECT_FALSE(notice.Owner().ActiveSelf());

    // Its actions stay with the pooled object.
    EXPECT_EQ(&Show<NotificationOkDialog>(DialogId::GenericOk), &notice);
    StepSeconds(0.5);
    Tap(notice, "Panel/Ok");
    // The action was added only once, before the first showing. A count of 2 shows that it
    // survived the return to the pool and ran once for each showing.
    EXPECT_EQ(hidden, 2);
}

TEST_F(ModalDialogsTest, AutoHideNoticeFloatsUpAndHidesItself) {
    manager->PoolDialog<AutoHideNotificationDialog>(DialogId::GenericAutoHide, 1);
    // The second round reuses the pooled object, which was left raised by the first. Its panel has
    // to start from 0 again.
    for (int showing = 0; showing < 2; ++showing) {
        AutoHideNotificationDialog& notice = Show<AutoHideNotificationDialog>(DialogId::GenericAutoHide);
        auto* rect = notice.GetTransform().Find("Panel")->Owner().GetComponent<Engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0) << showing;
        StepSeconds(0.5);
        // Halfway through the 1 second duration the panel should have risen half of 100. The
        // tolerance of 2 allows for whole frames not landing exactly on the half second.
        EXPECT_NEAR(rect->AnchoredPosition().y, 50, 2);
        // This brings the total to 1.02 seconds, just past the duration, so the notice must have
        // begun hiding without a tap.
        StepSeconds(0.52);
        EXPECT_TRUE(notice.IsHiding());
        StepSeconds(0.5);
        EXPECT_FALSE(notice.Owner().ActiveSelf());
    }
    EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

TEST_F(ModalDialogsTest, InputHandsItsTextToOkButNotToClose) {
    // Declared outside the loop to collect from both prompts. A single entry at the end proves
    // that Close passed nothing on, although its prompt held the same text.
    std::vector<std::string> entered;
    for (const char* button : {"Panel/Ok", "Panel/Close"}) {
        InputDialog& prompt = Show<InputDialog>(DialogId::GenericOk);
        prompt.SetOnOk([&entered](const std::string& text) { entered.push_back(text); });
        prompt.Input()->SetText("Little Moon");
        StepSeconds(0.5);
        auto alive = Alive(prompt);
        Tap(prompt, button);
        StepSeconds(0.5);
        EXPECT_FALSE(alive) << button;
    }
    EXPECT_EQ(entered, (std::vector<std::string>{"Little Moon"}));
}

TEST_F(ModalDialogsTest, StarsLightUpToTheRatingAndGateSubmitting) {
    RateDialog& rate = Show<RateDialog>(DialogId::Rate);
    auto* submit = rate.GetTransform().Find("Panel/Submit")->Owner().GetComponent<Engine::Button>();
    EXPECT_EQ(rate.GetTransform().Find("Panel/Body")->Owner().GetComponent<Engine::Label>()->Text(),
              "How would you rate ?");
    struct Case {
        int rate;
        bool submittable;
    };
    // The order matters: going from 3 to 0 checks that lit stars go out again, and that a rating
    // of 0 disables a submit button that was enabled before.
    for (Case c : {Case{3, true}, Case{0, false}, Case{5, true}}) {
        rate.RateApplication(c.rate);
        for (int star = 1; star <= 5; ++star) EXPECT_EQ(Lit(rate, star), star <= c.rate) << c.rate << " star " << star;
        EXPECT_EQ(submit->Interactable(), c.submittable) << c.rate;
    }
    Step();
    // The rating stands at 5 from the last case, so tapping the second star has to lower it to 2
    // and put out stars 3 to 5.
    Tap(rate, "Panel/S2");
    EXPECT_EQ(rate.Rating(), 2);
    EXPECT_FALSE(Lit(rate, 3));
}

TEST_F(ModalDialogsTest, LaterStoresRatedJustAsSubmittingAndAShownAgainDialogAnswersOnce) {
    manager->PoolDialog<RateDialog>(DialogId::Rate, 1);
    for (const char* button : {"Panel/Later", "Panel/Submit"}) {
        // Wiped both in memory and on disk, so the value stored in the first round cannot satisfy
        // the check in the second.
        preferences.DeleteAll();
        preferences.Save();
        RateDialog& rate = Show<RateDialog>(DialogId::Rate);
        // A rating above 0 is needed for the Submit round, since the button takes no taps without
        // one.
        rate.RateApplication(4);
        Step();
        Tap(rate, button);
        // A second store reads the file afresh. Asking `preferences` itself would not show that
        // the value had reached the disk.
        EXPECT_EQ(Engine::Preferences(prefsFile).GetInt(RateDialog::kRatedKey), 1) << button << ": saved at once";
        EXPECT_FALSE(rate.Owner().ActiveSelf()) << button;
        // The dialog is already closed, so this must not take the count below 0.
        rate.Hide();
        EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0) << button;
    }
}

}  // namespace
