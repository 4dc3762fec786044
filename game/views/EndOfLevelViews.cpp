/*
 * Connects the end-of-level buttons to the gameplay scene in two hops: a view's Initialize wires
 * its buttons to the view's own events, and the matching presenter's AddViews subscribes scene
 * methods to those events. Two of the views also run timed sequences from Show: LoseView raises
 * its restart event by itself, and GameRestartView keeps its no-thanks button inactive until a
 * countdown ends.
 */
#include "game/views/EndOfLevelViews.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/gameplay/GameplayScene.h"

#include <string>

namespace Game::Views {
namespace {

constexpr float kShowFadeSeconds = 0.2f;

// Calls `operation` on the gameplay scene while it exists.
template <class F>
std::function<void()> OnScene(const Engine::Weak<GameplayScene>& scene, F operation) {
    // The weak reference is captured by value and resolved again at each call, so the listener may
    // outlive the scene: once the scene is gone, a click does nothing.
    return [scene, operation] {
        if (GameplayScene* gameplay = scene.Get()) (gameplay->*operation)();
    };
}

}  // namespace

void VictoryView::Register() {
    Engine::ComponentType<VictoryView>("VictoryView")
        .Ref("buttonNextLevel", &VictoryView::buttonNextLevel)
        .Ref("buttonBack", &VictoryView::buttonBack)
        .Ref("buttonRestart", &VictoryView::buttonRestart);
}

void VictoryView::Initialize() {
    GameView::Initialize();
    Wire(buttonNextLevel, OnClickNextLevel);
    Wire(buttonBack, OnClickBack);
    // Has to be set before Show, which takes the keys only when a back button is assigned.
    SetBackButton(buttonBack);
    Wire(buttonRestart, OnClickRestart);
}

void VictoryView::Show() {
    GameView::Show();
    FadeInGroup(kShowFadeSeconds);
    PlaySound("LevelComplete");
}

void LoseView::Register() {
    Engine::ComponentType<LoseView>("LoseView").Ref("buttonRestartLevel", &LoseView::buttonRestartLevel);
}

void LoseView::Initialize() {
    GameView::Initialize();
    // The extra step runs before the event, so a click marks the restart as done and the sequence
    // started by Show then finds nothing left to do.
    Wire(buttonRestartLevel, OnClickButtonRestartLevel, [this] { isDone = true; });
}

void LoseView::Show() {
    GameView::Show();
    // Cleared at each show, since a restart during an earlier showing leaves it true and would
    // silence the automatic one.
    isDone = false;
    PlaySound("fail");
    FadeInGroup(kShowFadeSeconds);
    Engine::Sequence wait = Engine::Tweens::CreateSequence({.target = this});
    wait.AppendInterval(AutoRestartSeconds).AppendCallback([this] {
        if (isDone) return;
        isDone = true;
        // Raises the same event as a click, so the presenter's one listener serves both paths. It
        // bypasses Wire, so no buttonPressed trace is emitted for an automatic restart.
        OnClickButtonRestartLevel.Invoke();
    });
}

void GameRestartView::Register() {
    Engine::ComponentType<GameRestartView>("GameRestartView")
        .Ref("buttonRestart", &GameRestartView::buttonRestart)
        .Ref("buttonNoThanks", &GameRestartView::buttonNoThanks)
        .Ref("buttonHome", &GameRestartView::buttonHome)
        .Ref("progressCountDown", &GameRestartView::progressCountDown)
        .Ref("labelCountDown", &GameRestartView::labelCountDown);
}

void GameRestartView::Initialize() {
    GameView::Initialize();
    Wire(buttonRestart, OnClickRestart);
    Wire(buttonNoThanks, OnClickNoThank);
    SetBackButton(buttonNoThanks);
    Wire(buttonHome, OnClickHome);
}

void GameRestartView::Show() {
    GameView::Show();
    // Cleared before DoCountDown, because ShowCount ignores its steps while this is true.
    isHided = false;
    FadeInGroup(kShowFadeSeconds);
    PlaySound("fail");
    DoCountDown();
}

void GameRestartView::Hide() {
    GameView::Hide();
    isHided = true;
    // The countdown sequence has this view as its target, so it ends here; the flag above covers a
    // step that still gets to run.
    Engine::Tweens::Kill(*this);
}

bool GameRestartView::OnKey(Engine::Key key) {
    if (key != Engine::Key::Escape || !IsShowing()) return false;
    Engine::Button* noThanks = buttonNoThanks.Get();
    // The result of GameView::OnKey is dropped: while the view shows, Escape counts as taken even
    // if the button is inactive or cannot be pressed.
    if (noThanks && noThanks->Owner().ActiveInHierarchy()) GameView::OnKey(key);
    return true;
}

void GameRestartView::DoCountDown() {
    if (Engine::Label* label = labelCountDown.Get()) label->Owner().SetActive(true);
    // The end of an earlier countdown leaves the button active, so each new one has to deactivate
    // it again.
    if (Engine::Button* noThanks = buttonNoThanks.Get()) noThanks->Owner().SetActive(false);
    if (Engine::Image* bar = progressCountDown.Get()) {
        // The bar's tween belongs to the bar, not to the view, so one left from an earlier
        // countdown is stopped here before it can write over the new fill.
        Engine::Tweens::Kill(*bar);
        bar->SetFillAmount(1);
        // Linear, so a fifth of the bar goes each second: after two seconds 0.6 is left.
        Engine::Tweens::FillAmount(*bar, 0, static_cast<float>(CountDownFrom), {.ease = Engine::Ease::Linear});
    }
    // One step a second, unscaled, each looking at whether the view was hidden meanwhile.
    Engine::Sequence steps = Engine::Tweens::CreateSequence({.unscaledTime = true, .target = this});
    // From 5 this queues six callbacks, each followed by a second: 5 is shown at once, 0 after
    // five seconds, and the closing -1 comes after six.
    for (int count = CountDownFrom; count >= 0; --count)
        steps.AppendCallback([this, count] { ShowCount(count); }).AppendInterval(1);
    steps.AppendCallback([this] { ShowCount(-1); });
}

// -1: the countdown is over.
void GameRestartView::ShowCount(int count) {
    if (isHided) return;
    // The closing -1 is written as 0, so the label keeps its last number when the button appears.
    if (Engine::Label* label = labelCountDown.Get()) label->SetText(std::to_string(count < 0 ? 0 : count));
    if (count >= 0) return;
    if (Engine::Button* noThanks = buttonNoThanks.Get()) noThanks->Owner().SetActive(true);
}

VictoryPresenter::VictoryPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root,
                                   GameplayScene& scene)
    : BaseViewPresenter(scenePresenter, root), gameplayScene(&scene) {}

void VictoryPresenter::AddViews() {
    victoryView = AddView<VictoryView>(true);
    if (!victoryView) return;
    victoryView->OnClickNextLevel.AddListener(OnScene(gameplayScene, &GameplayScene::OnClickButtonNextLevel));
    victoryView->OnClickBack.AddListener(OnScene(gameplayScene, &GameplayScene::BackToHome));
    victoryView->OnClickRestart.AddListener(OnScene(gameplayScene, &GameplayScene::RestartLevel));
}

LosePresenter::LosePresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root,
                             GameplayScene& scene)
    : BaseViewPresenter(scenePresenter, root), gameplayScene(&scene) {}

void LosePresenter::AddViews() {
    view = AddView<LoseView>(true);
    if (!view) return;
    view->OnClickButtonRestartLevel.AddListener(OnScene(gameplayScene, &GameplayScene::OnClickButtonRestartLevel));
}

GameRestartPresenter::GameRestartPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter,
                                           Engine::Transform& root, GameplayScene& scene)
    : BaseViewPresenter(scenePresenter, root), gameplayScene(&scene) {}

void GameRestartPresenter::AddViews() {
    view = AddView<GameRestartView>(true);
    if (!view) return;
    view->OnClickRestart.AddListener(OnScene(gameplayScene, &GameplayScene::RestartLevelPoint));
    // Declining starts over with RestartLevel, while accepting goes to RestartLevelPoint. Escape
    // also ends up here once the button is active, since it presses no-thanks.
    view->OnClickNoThank.AddListener(OnScene(gameplayScene, &GameplayScene::RestartLevel));
    view->OnClickHome.AddListener(OnScene(gameplayScene, &GameplayScene::BackToHome));
}

}  // namespace Game::Views
