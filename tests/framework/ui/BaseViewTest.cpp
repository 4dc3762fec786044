/*
 * Checks what a view does to its own object: which canvas, group and touch receiver settings
 * change when it is initialized, shown and hidden. Most views come from MakeView, which supplies a
 * canvas and a receiver but no group. The last test builds a view without a canvas to cover the
 * path where initialization cannot succeed.
 */
#include "engine/core/World.h"
#include "framework/ui/BaseView.h"
#include "tests/framework/ui/PresenterTestTypes.h"

namespace Testing {
namespace {

using Engine::LogLevel;

class BaseViewTest : public PresenterFixture {
protected:
    static Engine::TouchReceiver& ReceiverOf(Kestra::UI::BaseView& view) {
        return *view.Owner().GetComponentInChildren<Engine::TouchReceiver>(true);
    }
    // MakeView adds no CanvasGroup, so this may be dereferenced only after the view has been
    // initialized on an object with a canvas.
    static Engine::CanvasGroup& GroupOf(Kestra::UI::BaseView& view) {
        return *view.Owner().GetComponent<Engine::CanvasGroup>();
    }
};

TEST_F(BaseViewTest, InactiveViewIsFoundActivatedAndHidden) {
    TestView<1>& view = MakeView<1>("Hidden", false);
    // Adding the view as a starting one does not show it. Its object becomes active, while the
    // disabled canvas and an alpha of 0 keep it invisible until the presenter is shown.
    Node* node = scenePresenter.AddViewPresenter(MakeNode<1>("Node", [](Node& n) { n.AddView<TestView<1>>(true); }));
    EXPECT_EQ(node->GetView<TestView<1>>(false), &view);
    EXPECT_EQ(view.ViewPresenter(), node);
    EXPECT_TRUE(view.Owner().ActiveSelf());
    EXPECT_FALSE(view.IsShowing());
    EXPECT_FALSE(view.Owner().GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_EQ(GroupOf(view).Alpha(), 0);
}

TEST_F(BaseViewTest, ShowAndHideSwitchSurfaceGroupAndTouchReceivers) {
    TestView<1>& view = MakeView<1>("View");
    int showing = 0;
    // The listener is attached before Initialize, so the final count of 1 also proves that neither
    // Initialize nor Hide raises the event.
    view.OnShowing.AddListener([&] { ++showing; });
    view.Initialize();
    view.Show();
    EXPECT_TRUE(view.IsShowing());
    EXPECT_EQ(GroupOf(view).Alpha(), 1);
    EXPECT_TRUE(GroupOf(view).Interactable());
    EXPECT_TRUE(GroupOf(view).BlocksTouches());
    EXPECT_TRUE(ReceiverOf(view).Enabled());
    view.Hide();
    EXPECT_FALSE(view.IsShowing());
    EXPECT_EQ(GroupOf(view).Alpha(), 0);
    EXPECT_FALSE(GroupOf(view).Interactable());
    EXPECT_FALSE(GroupOf(view).BlocksTouches());
    EXPECT_FALSE(ReceiverOf(view).Enabled());
    EXPECT_EQ(showing, 1);
}

TEST_F(BaseViewTest, ViewWithoutSurfaceIsReportedAndStaysInert) {
    // No canvas is added here. Initialize logs the error and creates no group, and the later Show
    // has to leave the view hidden.
    auto& view = world().CreateObject("Bare", &root.GetTransform()).AddComponent<TestView<5>>();
    view.Initialize();
    EXPECT_TRUE(log.Contains("has no drawing surface", LogLevel::Error));
    view.Show();
    EXPECT_FALSE(view.IsShowing());
    EXPECT_EQ(view.Owner().GetComponent<Engine::CanvasGroup>(), nullptr);
}

}  // namespace
}  // namespace Testing
