#pragma once
// The base of every scene controller: a component on a root object of its scene that the context
// initializes, lets request its assets, enters, ticks and exits, and that passes these calls on to
// its scene presenter. BaseSceneController<> is the untyped base; BaseSceneController<T> types
// Context() as the context class T, BaseSceneController<T, V> also types ScenePresenter() as the
// scene presenter class V. A typed accessor whose object is of another class throws std::bad_cast.
//
// A concrete controller registers through ControllerType, which adds the base's field:
//   BaseSceneController<>::ControllerType<MenuScene>("MenuScene");
//   { "type": "MenuScene", "fields": { "scenePresenter": "Canvas" } }
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/ISceneController.h"
#include "framework/scenes/TypedAs.h"
#include "framework/ui/BaseScenePresenter.h"
#include "framework/ui/Forward.h"

#include <string>

namespace Kestra::SceneManagement {

template <>
class BaseSceneController<void, void> : public Engine::Component, public ISceneController {
public:
    BaseSceneController() = default;
    // A copy keeps the authored presenter reference, not the lifecycle state.
    BaseSceneController(const BaseSceneController& other) : Component(other), _scenePresenter(other._scenePresenter) {}

    template <class T>
    static Engine::ComponentType<T> ControllerType(std::string name);

    BaseContext* Context() const { return _context.Get(); }
    bool IsInitialized() const override { return _isInitialized; }
    bool IsEnter() const override { return _isEnter; }

    void Initialize(BaseContext& context) final;
    // OnEnter, then the presenter's Initialize, then AfterPresenterInitialization; only then IsEnter.
    void Enter() final;
    // Exits the presenter, stops every routine of the scheduler and drops every ordinary messenger
    // listener. `reload` is for subclasses: the same scene is being loaded again.
    void Exit(bool reload) override;
    void Execute() override;
    void Focus() override;
    void Unfocus() override;

protected:
    // Hooks for subclasses, which call the base's first.
    virtual void AfterPresenterInitialization() {}
    virtual void OnEnter() {}

    // An empty path or id is a logged warning and requests nothing.
    template <class T>
    void RequestAsset(const std::string& id, const std::string& path) {
        if (path.empty())
            Engine::Log::Warning("Asset has null path " + id);
        else if (id.empty())
            Engine::Log::Warning("Asset has null id " + id);
        else
            RequireContext().RequestAsset<T>(id, path);
    }
    template <class T>
    T* GetRequestedAsset(const std::string& id) const {
        return RequireContext().GetRequestedAsset<T>(id);
    }
    template <class T>
    bool HasRequestedAsset(const std::string& id) const {
        return RequireContext().HasRequestedAsset<T>(id);
    }

    Engine::Weak<UI::BaseScenePresenter<>> _scenePresenter;

private:
    BaseContext& RequireContext() const;

    Engine::Weak<BaseContext> _context;
    bool _isInitialized = false;
    bool _isEnter = false;
};

template <class TContext>
class BaseSceneController<TContext, void> : public BaseSceneController<> {
public:
    TContext* Context() const { return TypedAs<TContext>(BaseSceneController<>::Context()); }
};

template <class TContext, class TPresenter>
class BaseSceneController : public BaseSceneController<TContext> {
public:
    TPresenter* ScenePresenter() const { return TypedAs<TPresenter>(this->_scenePresenter.Get()); }
};

template <class T>
Engine::ComponentType<T> BaseSceneController<>::ControllerType(std::string name) {
    Engine::ComponentType<T> type(std::move(name));
    type.template Ref<Engine::Weak<UI::BaseScenePresenter<>>>("scenePresenter", &BaseSceneController::_scenePresenter);
    return type;
}

}  // namespace Kestra::SceneManagement
