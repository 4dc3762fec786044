/*
 * Sets up two views that refuse to start with a button missing, and presenters that answer their
 * clicks with log lines. Initialize checks the buttons, then wires them to the view's events;
 * AddViews subscribes a logging listener to each event.
 */
#include "game/views/UnwiredViews.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"

#include <stdexcept>

namespace Game::Views {
namespace {

// These views need every button: a missing one is a fault of the scene.
void Require(const Engine::Weak<Engine::Button>& button, const char* name) {
    // Wire skips an unassigned button silently, so this check is what makes one visible. The
    // message carries the field's name, as in "The view's button btnGold is not assigned".
    if (!button) throw std::logic_error(std::string("The view's button ") + name + " is not assigned");
}

std::function<void()> LogLine(const char* line) {
    // Captures the pointer and not the text, so `line` has to outlive the listener. The string
    // literals passed in this file do.
    return [line] { Engine::Log::Line(line); };
}

}  // namespace

void WinView::Register() {
    Engine::ComponentType<WinView>("WinView")
        .Ref("btnBack", &WinView::btnBack)
        .Ref("btnGiftBox", &WinView::btnGiftBox)
        .Ref("btnAdsReward", &WinView::btnAdsReward)
        .Ref("btnRestart", &WinView::btnRestart)
        .Ref("btnNextLevel", &WinView::btnNextLevel);
}

void WinView::Initialize() {
    GameView::Initialize();
    // The checks all come before the first Wire, so a missing button throws before this view has
    // added a listener.
    Require(btnBack, "btnBack");
    Require(btnGiftBox, "btnGiftBox");
    Require(btnAdsReward, "btnAdsReward");
    Require(btnRestart, "btnRestart");
    Require(btnNextLevel, "btnNextLevel");
    Wire(btnBack, OnClickBack);
    Wire(btnGiftBox, OnClickGiftBox);
    Wire(btnAdsReward, OnClickAdsReward);
    Wire(btnRestart, OnClickRestart);
    Wire(btnNextLevel, OnClickNextLevel);
}

void NextLevelView::Register() {
    Engine::ComponentType<NextLevelView>("NextLevelView")
        .Ref("btnGold", &NextLevelView::btnGold)
        .Ref("btnFree", &NextLevelView::btnFree);
}

void NextLevelView::Initialize() {
    GameView::Initialize();
    Require(btnGold, "btnGold");
    Require(btnFree, "btnFree");
    Wire(btnGold, OnClickGold);
    Wire(btnFree, OnClickFree);
}

void WinPresenter::AddViews() {
    winView = AddView<WinView>(true);
    if (!winView) return;
    winView->OnClickBack.AddListener(LogLine("Click Button Back"));
    winView->OnClickGiftBox.AddListener(LogLine("Click Button Gift Box"));
    winView->OnClickAdsReward.AddListener(LogLine("Click Button Ads Reward"));
    winView->OnClickRestart.AddListener(LogLine("Click Button Restart"));
    winView->OnClickNextLevel.AddListener(LogLine("Click Button Next Level"));
}

void NextLevelPresenter::AddViews() {
    // Kept as a member, but used here only to subscribe, and left null when no view comes back.
    nextLevelView = AddView<NextLevelView>(true);
    if (!nextLevelView) return;
    nextLevelView->OnClickGold.AddListener(LogLine("Click gold button"));
    nextLevelView->OnClickFree.AddListener(LogLine("Click free button"));
}

}  // namespace Game::Views
