/*
 * Checks how a scene presenter receives its controller, keeps its view presenters and places views
 * made at run time. It holds one view presenter for a class and passes Execute and Hide on in the
 * order of adding. The numbers in MakeNode and NodeOf select distinct classes, which the duplicate
 * and lookup tests rely on. Nodes write their calls to a shared journal, so the order can be
 * compared.
 */
#include "engine/core/World.h"
#include "framework/ui/BaseScenePresenter.h"
#include "tests/framework/ui/PresenterTestTypes.h"

#include <gmock/gmock.h>

#include <typeinfo>

namespace Testing {
namespace {

using Engine::LogLevel;

class BaseScenePresenterTest : public PresenterFixture {};

// Sees its controller typed, after the base initialization.
template <class Controller>
class TypedPresenter
    : public Engine::ComponentOf<TypedPresenter<Controller>, Kestra::UI::BaseScenePresenter<Controller>> {
public:
    // Stays null until the typed Initialize has run, so it shows that the untyped call was passed
    // on.
    Controller* seen = nullptr;

protected:
    using Kestra::UI::BaseScenePresenter<Controller>::Initialize;
    // Declaring this overload would hide the inherited ones, so the using declaration above brings
    // them back into scope.
    void Initialize(Controller& controller) override { seen = &controller; }
};

TEST_F(BaseScenePresenterTest, TypedPresenterSeesItsControllerTypedOrFailsWithATypeError) {
    auto& typed = root.AddComponent<TypedPresenter<PresenterControllerScene>>();
    // Initialize is protected in TypedPresenter, so the test goes through the untyped base, where
    // it can be called.
    Kestra::UI::BaseScenePresenter<>& untyped = typed;
    untyped.Initialize(controller);
    EXPECT_EQ(typed.seen, &controller);
    EXPECT_EQ(typed.SceneController(), &controller);
    Kestra::UI::BaseScenePresenter<>& wrong = root.AddComponent<TypedPresenter<FirstScene>>();
    // The presenter expects a FirstScene but gets a controller of another class, and the mismatch
    // surfaces as std::bad_cast instead of a bad pointer.
    EXPECT_THROW(wrong.Initialize(controller), std::bad_cast);
}

TEST_F(BaseScenePresenterTest, SecondPresenterOfAClassIsRefusedAndTheFirstStays) {
    Node* first = scenePresenter.AddViewPresenter(MakeNode<1>("First"));
    // Same class, different name: the class is what makes it a duplicate, and the refusal is a
    // null return with a logged error.
    EXPECT_EQ(scenePresenter.AddViewPresenter(MakeNode<1>("Second")), nullptr);
    EXPECT_TRUE(log.Contains("Duplicate adding view presenter", LogLevel::Error));
    EXPECT_EQ(scenePresenter.GetViewPresenter<NodeOf<1>>(), first);
    EXPECT_TRUE(first->Initialized());
}

TEST_F(BaseScenePresenterTest, MissingPresenterIsALoggedError) {
    EXPECT_EQ(scenePresenter.GetViewPresenter<NodeOf<2>>(), nullptr);
    EXPECT_TRUE(log.Contains("View presenter type not found", LogLevel::Error));
    // Absence can be asked about with a plain false; the lookup above instead returns null and
    // logs an error.
    EXPECT_FALSE(scenePresenter.HasViewPresenter<NodeOf<2>>());
}

TEST_F(BaseScenePresenterTest, CallsReachThePresentersInTheOrderAdded) {
    Node* first = scenePresenter.AddViewPresenter(MakeNode<1>("First"));
    Node* second = scenePresenter.AddViewPresenter(MakeNode<2>("Second"));
    first->Show();
    second->Show();
    // Drops what was recorded while adding and showing, so the comparison starts at Execute.
    journal.clear();
    scenePresenter.Execute();
    scenePresenter.Hide();
    // Execute visits both nodes before hiding starts, whereas Hide takes the first node through to
    // its unregistering before it turns to the second.
    EXPECT_THAT(journal,
                ::testing::ElementsAre("First.OnExecute", "Second.OnExecute", "First.Hiding", "First.OnHide",
                                       "Unregister First", "Second.Hiding", "Second.OnHide", "Unregister Second"));
}

TEST_F(BaseScenePresenterTest, DynamicViewIsStretchedOverThePresenterAsItsFirstChild) {
    // Gives the presenter a child beforehand; without it, index 0 would not show that the view is
    // put in front.
    world().CreateObject("Existing", &root.GetTransform());
    auto source = Engine::GameObject::CreateDetached("Popup");
    auto& templateRect = source->AddComponent<Engine::RectTransform>();
    // Size, position and scale are set to values that must not survive, so the checks below cannot
    // pass by leaving the copy as it was.
    templateRect.SetSizeDelta({50, 20});
    templateRect.SetAnchoredPosition({7, 9});
    source->GetTransform().SetLocalScale({3, 3, 1});
    Engine::Transform& view = scenePresenter.AddViewDynamic(*source);
    EXPECT_EQ(view.Parent(), &root.GetTransform());
    EXPECT_EQ(view.SiblingIndex(), 0u);
    EXPECT_EQ(view.LocalScale(), (Engine::Vec3{1, 1, 1}));
    auto* rect = view.Owner().GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (Engine::Vec2{1, 1}));
    EXPECT_EQ(rect->Pivot(), (Engine::Vec2{0.5f, 0.5f}));
    // Anchors in opposite corners tie the view to its parent's area, so 400 by 300 replaces the
    // template's 50 by 20.
    EXPECT_EQ(rect->Size(), (Engine::Vec2{400, 300}));
}

}  // namespace
}  // namespace Testing
