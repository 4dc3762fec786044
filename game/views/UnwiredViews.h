/*
 * Declares two views with one public event per button, and the presenters that create them and
 * subscribe to those events. The button references stay private, so a presenter depends on the
 * events and not on how a view is laid out.
 */
#pragma once
// Two end-of-level views that no scene shows yet: a richer win view and a next-level offer. Their
// buttons only write log lines.
#include "engine/core/Weak.h"
#include "framework/ui/BaseViewPresenter.h"
#include "game/views/GameView.h"

namespace Engine {
class Button;
}

namespace Game::Views {

class WinView final : public Engine::ComponentOf<WinView, GameView> {
public:
    static void Register();

    Engine::UiEvent<> OnClickBack;
    Engine::UiEvent<> OnClickGiftBox;
    Engine::UiEvent<> OnClickAdsReward;
    Engine::UiEvent<> OnClickRestart;
    Engine::UiEvent<> OnClickNextLevel;

    // Throws std::logic_error when a button is unassigned, so the references have to be filled in
    // before this runs.
    void Initialize() override;

private:
    Engine::Weak<Engine::Button> btnBack;
    Engine::Weak<Engine::Button> btnGiftBox;
    Engine::Weak<Engine::Button> btnAdsReward;
    Engine::Weak<Engine::Button> btnRestart;
    Engine::Weak<Engine::Button> btnNextLevel;
};

class NextLevelView final : public Engine::ComponentOf<NextLevelView, GameView> {
public:
    static void Register();

    Engine::UiEvent<> OnClickGold;
    Engine::UiEvent<> OnClickFree;

    // Needs both buttons assigned, under the same rule as WinView.
    void Initialize() override;

private:
    Engine::Weak<Engine::Button> btnGold;
    Engine::Weak<Engine::Button> btnFree;
};

class WinPresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    using BaseViewPresenter::BaseViewPresenter;

protected:
    void AddViews() override;
    void AddChildren() override {}

private:
    // Null until AddViews has run, and afterwards too if no view was obtained.
    WinView* winView = nullptr;
};

class NextLevelPresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    using BaseViewPresenter::BaseViewPresenter;

protected:
    void AddViews() override;
    void AddChildren() override {}

private:
    NextLevelView* nextLevelView = nullptr;
};

}  // namespace Game::Views
