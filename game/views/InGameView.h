#pragma once
// The in-level header: the level being played, the next one, and a bar of the level's progress.
#include "engine/core/Weak.h"
#include "framework/services/Messenger.h"
#include "framework/ui/BaseViewPresenter.h"
#include "game/views/GameView.h"

#include <cstdint>

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace Game::Views {

class InGameView final : public Engine::ComponentOf<InGameView, GameView> {
public:
    static void Register();

    void SetLabelCurrentLevel(int32_t level);
    void SetLabelNextLevel(int32_t level);
    // Moves the bar to `progress` (0..1) over half a second from where it is now.
    void SetProgressCurrentLevel(float progress);
    // At once, without a tween.
    void ResetProgress();
    float Progress() const;

private:
    Engine::Weak<Engine::Label> labelCurrentLevel;
    Engine::Weak<Engine::Label> labelNextLevel;
    Engine::Weak<Engine::Image> progressCurrentLevel;
};

class InGamePresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    using BaseViewPresenter::BaseViewPresenter;

    void OnLevelStart(int32_t level);
    void OnLevelProgressChange(float progress);

protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;
    void OnHide() override;

private:
    InGameView* view = nullptr;
    Kestra::EventSystem::ListenerScope _levelStart;
    Kestra::EventSystem::ListenerScope _progress;
};

}  // namespace Game::Views
