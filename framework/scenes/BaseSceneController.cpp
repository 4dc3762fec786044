/*
 * Carries a scene through its lifecycle and passes the steps on to its presenter, held by a weak
 * reference that is checked at each use. Initialize stores the context that asset requests depend
 * on, so it must come before Enter; Exit ends the tick and tears down routines and listeners.
 */
#include "framework/scenes/BaseSceneController.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Host.h"
#include "engine/tasks/RoutineScheduler.h"
#include "framework/services/Messenger.h"

#include <stdexcept>

namespace Kestra::SceneManagement {

BaseContext& BaseSceneController<>::RequireContext() const {
    BaseContext* context = Context();
    if (!context) throw std::logic_error(Owner().Name() + ": the scene controller is used before its Initialize");
    return *context;
}

void BaseSceneController<>::Initialize(BaseContext& context) {
    _context = &context;
    _isInitialized = true;
}

void BaseSceneController<>::Enter() {
    OnEnter();
    // A missing presenter is logged, not thrown, so the scene still counts as entered.
    if (UI::BaseScenePresenter<>* presenter = _scenePresenter.Get())
        presenter->Initialize(*this);
    else
        Engine::Log::Error("The scene controller on " + Owner().Name() + " has no scene presenter");
    AfterPresenterInitialization();
    _isEnter = true;
}

void BaseSceneController<>::Exit(bool) {
    _isInitialized = false;
    _isEnter = false;
    // The presenter exits first, while its routines and listeners still exist.
    if (UI::BaseScenePresenter<>* presenter = _scenePresenter.Get()) presenter->Exit();
    Engine::Host::Current().Routines().KillAll();
    EventSystem::Messenger::Cleanup(false);
}

void BaseSceneController<>::Execute() {
    // Exit clears this flag, so later ticks no longer reach the presenter.
    if (!_isInitialized) return;
    if (UI::BaseScenePresenter<>* presenter = _scenePresenter.Get()) presenter->Execute();
}

void BaseSceneController<>::Focus() {
    if (UI::BaseScenePresenter<>* presenter = _scenePresenter.Get()) presenter->Focus();
}

void BaseSceneController<>::Unfocus() {
    if (UI::BaseScenePresenter<>* presenter = _scenePresenter.Get()) presenter->Unfocus();
}

}  // namespace Kestra::SceneManagement
