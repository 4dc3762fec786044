/*
 * Builds small trees of presenters that write each step into the shared `journal`, then compares
 * it with the exact order expected. The fixture's constructor creates the views, hands the tree to
 * the scene presenter, which initializes it, and empties the journal, so a test starts from an
 * initialized but hidden tree. Tests that show first clear the journal again where only the
 * entries of the next call matter. Lookups and misuse are checked through returned pointers,
 * thrown exceptions and the number of logged errors.
 */
#include "engine/core/World.h"
#include "framework/ui/BaseViewPresenter.h"
#include "tests/framework/ui/PresenterTestTypes.h"

#include <gmock/gmock.h>

#include <typeinfo>

namespace Testing {
namespace {

using Engine::LogLevel;
using ::testing::ElementsAre;

// Parent: views 1 (starting) and 2; children One (starting, view 3 starting) and Two (not starting).
class BaseViewPresenterTest : public PresenterFixture {
protected:
    BaseViewPresenterTest() {
        // The views must be in the scene before the tree is added, because AddView looks for an
        // existing view and reports a missing one as an error.
        MakeView<1>("A");
        MakeView<2>("B");
        MakeView<3>("C");
        // MakeNode only stores these callbacks. They run when the presenter is initialized, which
        // is also when `one` and `two` are set.
        auto tree = MakeNode<1>(
            "Parent",
            [](Node& n) {
                n.AddView<TestView<1>>(true);
                n.AddView<TestView<2>>(false);
            },
            [this](Node& n) {
                one = &n.AddChild(MakeNode<2>("One", [](Node& c) { c.AddView<TestView<3>>(true); }), true);
                two = &n.AddChild(MakeNode<3>("Two"), false);
            });
        // Ownership moves to the scene presenter here, so `parent`, `one` and `two` are plain
        // pointers into a tree the fixture does not own.
        parent = scenePresenter.AddViewPresenter(std::move(tree));
        journal.clear();
    }

    Node* parent = nullptr;
    Node* one = nullptr;
    Node* two = nullptr;
};

TEST_F(BaseViewPresenterTest, InitializeHidesEveryViewOnceAndLinksTheChildren) {
    EXPECT_TRUE(parent->Initialized());
    EXPECT_TRUE(two->Initialized());
    EXPECT_EQ(one->Parent(), parent);
    EXPECT_TRUE(one->IsChildPresenter());
    EXPECT_FALSE(parent->IsChildPresenter());
    EXPECT_EQ(parent->Context(), &context);
    // A repeated call must do nothing. Hiding the views again would leave entries such as
    // View1.Hide in the journal.
    parent->Inititalize();
    EXPECT_TRUE(journal.empty());
}

TEST_F(BaseViewPresenterTest, ShowRunsViewsHookEventChildrenThenRegistersOnce) {
    parent->Show();
    // The second Show must add no entries, so each line below appears once.
    parent->Show();
    // View2 and Two are absent because they were added with false. The parent's hook and event
    // come before its child's, but registration runs the other way: One first, then Parent.
    EXPECT_THAT(journal, ElementsAre("View1.Show", "Parent.OnShow", "Parent.Showing", "View3.Show", "One.OnShow",
                                     "One.Showing", "Register One", "Register Parent"));
    EXPECT_FALSE(two->IsShowing());
}

TEST_F(BaseViewPresenterTest, HideRunsAllViewsEventAllChildrenHookThenUnregisters) {
    parent->Show();
    journal.clear();
    parent->Hide();
    // View2 is hidden although it was never shown, whereas Two leaves no entry at all. One has
    // finished and unregistered before the parent's own OnHide runs.
    EXPECT_THAT(journal, ElementsAre("View1.Hide", "View2.Hide", "Parent.Hiding", "View3.Hide", "One.Hiding",
                                     "One.OnHide", "Unregister One", "Parent.OnHide", "Unregister Parent"));
    journal.clear();
    parent->Hide();
    EXPECT_TRUE(journal.empty()) << "a hidden presenter does not hide again";
}

TEST_F(BaseViewPresenterTest, ExecuteReachesOnlyShowingPresenters) {
    parent->Execute();
    EXPECT_TRUE(journal.empty());
    parent->Show();
    journal.clear();
    parent->Execute();
    EXPECT_THAT(journal, ElementsAre("Parent.OnExecute", "One.OnExecute"));
}

TEST_F(BaseViewPresenterTest, ExitRunsChildrenFirstWhetherShownOrNot) {
    // Nothing has been shown, so no Hide entries appear, yet Two exits as fully as One. In each
    // presenter the OnExit hook comes before the Exiting event.
    parent->Exit();
    EXPECT_THAT(journal, ElementsAre("One.OnExit", "One.Exiting", "Two.OnExit", "Two.Exiting", "Parent.OnExit",
                                     "Parent.Exiting"));
}

TEST_F(BaseViewPresenterTest, ScenePresenterExitHidesShowingPresentersThenExitsThem) {
    parent->Show();
    journal.clear();
    scenePresenter.Exit();
    // The whole tree is hidden before any part of it exits: the first nine entries are those of a
    // plain Hide, the last six those of a plain Exit.
    EXPECT_THAT(journal, ElementsAre("View1.Hide", "View2.Hide", "Parent.Hiding", "View3.Hide", "One.Hiding",
                                     "One.OnHide", "Unregister One", "Parent.OnHide", "Unregister Parent", "One.OnExit",
                                     "One.Exiting", "Two.OnExit", "Two.Exiting", "Parent.OnExit", "Parent.Exiting"));
}

TEST_F(BaseViewPresenterTest, PresenterDestroyedWhileShownLeavesTheLocalizationService) {
    // This node is never given to the scene presenter, so the test initializes it by hand and owns
    // it until reset.
    auto shown = MakeNode<9>("Shown");
    shown->Inititalize();
    shown->Show();
    journal.clear();
    // Destruction takes the presenter off the service but runs neither the hide nor the exit
    // hooks, hence the single entry.
    shown.reset();
    EXPECT_THAT(journal, ElementsAre("Unregister Shown"));
}

TEST_F(BaseViewPresenterTest, ViewLookupReachesDirectChildrenButNotGrandchildren) {
    MakeView<4>("D");
    auto grandparent = MakeNode<4>("Grandparent", {}, [this](Node& n) {
        n.AddChild(MakeNode<5>(
                       "Child", [](Node& c) { c.AddView<TestView<3>>(false); },
                       [this](Node& c) {
                           c.AddChild(MakeNode<6>("Grandchild", [](Node& g) { g.AddView<TestView<4>>(false); }), true);
                       }),
                   true);
    });
    Node* top = scenePresenter.AddViewPresenter(std::move(grandparent));
    // With true the search goes one level down and finds view 3 in Child. With false it stays with
    // the presenter's own views, and view 4, two levels down, is out of reach either way.
    EXPECT_NE(top->GetView<TestView<3>>(true), nullptr);
    EXPECT_EQ(top->GetView<TestView<3>>(false), nullptr);
    EXPECT_EQ(top->GetView<TestView<4>>(true), nullptr);
    EXPECT_TRUE(log.Contains("View does not exist TestView<4>", LogLevel::Error));
}

TEST_F(BaseViewPresenterTest, AddingAViewTwiceOrAMissingViewIsALoggedError) {
    TestView<1>* first = parent->GetView<TestView<1>>(false);
    // A duplicate add hands back the view already held rather than null, but still logs an error.
    EXPECT_EQ(parent->AddView<TestView<1>>(false), first);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // No object in the scene carries TestView<8>, so nothing can be added. The error count is
    // cumulative, hence 2.
    EXPECT_EQ(parent->AddView<TestView<8>>(false), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(parent->HasView<TestView<2>>());
    EXPECT_FALSE(parent->HasView<TestView<8>>());
}

TEST_F(BaseViewPresenterTest, ChildLookupIsByExactClass) {
    NodeOf<3>* found = nullptr;
    EXPECT_TRUE(parent->TryGetChild(found));
    EXPECT_EQ(found, two);
    // Both children derive from Node, yet asking for Node finds neither, since a base class is not
    // an exact match.
    Node* base = nullptr;
    EXPECT_FALSE(parent->TryGetChild(base));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(BaseViewPresenterTest, TypedParentOfAnotherClassIsATypeError) {
    // The fixture's parent is a NodeOf<1>, so this typed child can return it. NodeOf<2> below is
    // One's class, and there the mismatch surfaces when Parent() is called, not when the child is
    // added.
    auto& right = parent->AddChild(std::make_unique<TypedNode<NodeOf<1>>>(scenePresenter, root.GetTransform()), false);
    EXPECT_EQ(right.Parent(), parent);
    auto& wrong = parent->AddChild(std::make_unique<TypedNode<NodeOf<2>>>(scenePresenter, root.GetTransform()), false);
    EXPECT_THROW(wrong.Parent(), std::bad_cast);
}

TEST_F(BaseViewPresenterTest, DestroyPresenterLeavesTheScenePresenterAndReturnsItsViews) {
    parent->Show();
    // A weak reference tells whether the view's object still exists without keeping it alive. It
    // is read after one Step, which leaves the engine a frame to remove the object.
    Engine::Weak<Engine::GameObject> view = &parent->GetView<TestView<1>>(false)->Owner();
    journal.clear();
    parent->DestroyPresenter();
    EXPECT_FALSE(scenePresenter.HasViewPresenter<NodeOf<1>>());
    EXPECT_FALSE(parent->IsShowing());
    EXPECT_THAT(journal, ::testing::Contains("Parent.Exiting"));
    Step();
    EXPECT_FALSE(view);
}

TEST_F(BaseViewPresenterTest, TextsComeFromTheLocalizationService) {
    EXPECT_EQ(parent->GetLocalizedString("Play"), "text of Play");
    // The stub service appends the number of parameters, not their values, so passing 5 gives
    // "with 1".
    EXPECT_EQ(parent->GetLocalizedString("Coins", {5LL}), "text of Coins with 1");
    // With no service registered the lookup falls back to an empty string instead of failing.
    Kestra::Services::ServiceLocator::Unregister<Kestra::Localization::ILocalizationService>();
    EXPECT_EQ(parent->GetLocalizedString("Play"), "");
}

}  // namespace
}  // namespace Testing
