#pragma once
// The scene's presenter: a component that the scene controller owns (on the scene's canvas). It
// holds the scene's top-level view presenters, keyed by class, and passes the controller's
// lifecycle calls on to them in the order they were added. Subclasses create and add their view
// presenters in Initialize, after the base step. BaseScenePresenter<> is the untyped base;
// BaseScenePresenter<T> types SceneController() as the controller class T and adds an
// Initialize(T&) hook called after the base initialization. A concrete presenter registers for
// content as any component: Engine::ComponentType<MenuPresenter>("MenuPresenter").
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "framework/scenes/TypedAs.h"
#include "framework/ui/BaseViewPresenter.h"
#include "framework/ui/Forward.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {
class Canvas;
}

namespace Kestra::UI {

template <>
class BaseScenePresenter<void> : public Engine::Component {
public:
    BaseScenePresenter() = default;
    // A copy starts without presenters.
    BaseScenePresenter(const BaseScenePresenter& other) : Component(other) {}
    ~BaseScenePresenter() override;

    SceneManagement::BaseSceneController<>* SceneController() const { return _sceneController.Get(); }
    // The drawing surface on the presenter's own object, read by Initialize.
    Engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    // Where the view presenters look for their views.
    Engine::Transform& RootTransform() const { return GetTransform(); }

    // Called by the controller's Enter.
    virtual void Initialize(SceneManagement::BaseSceneController<>& sceneController);
    virtual void Show() {}
    virtual void Hide();
    virtual void Execute();
    // Hides every showing presenter, then exits it.
    virtual void Exit();
    virtual void Focus();
    virtual void Unfocus();

    // Registers the presenter under its class and initializes its tree. A second presenter of the
    // same class is a logged error: it is dropped, the first stays, and null comes back.
    template <class T>
    T* AddViewPresenter(std::unique_ptr<T> viewPresenter) {
        T* presenter = viewPresenter.get();
        return Add(std::move(viewPresenter)) ? presenter : nullptr;
    }
    // Unregisters it; it lives on until this scene presenter goes (it may be removing itself).
    void RemoveViewPresenter(BaseViewPresenter<>& viewPresenter);
    // The registered presenter of the class, or null with a logged error.
    BaseViewPresenter<>* GetViewPresenter(std::type_index type) const;
    template <class T>
    T* GetViewPresenter() const {
        return SceneManagement::TypedAs<T>(GetViewPresenter(typeid(T)));
    }
    template <class T>
    bool HasViewPresenter() const {
        return _viewPresenterLookup.contains(typeid(T));
    }

    // A copy of the view template through the pool service, stretched over this presenter's
    // rectangle as its first child (drawn behind its siblings).
    Engine::Transform& AddViewDynamic(const Engine::GameObject& viewTemplate);

private:
    bool Add(std::unique_ptr<BaseViewPresenter<>> viewPresenter);

    std::vector<std::unique_ptr<BaseViewPresenter<>>> _presenters;
    std::vector<std::unique_ptr<BaseViewPresenter<>>> _removed;
    std::unordered_map<std::type_index, BaseViewPresenter<>*> _viewPresenterLookup;
    Engine::Weak<Engine::Canvas> _canvas;
    Engine::Weak<SceneManagement::BaseSceneController<>> _sceneController;
};

template <class TController>
class BaseScenePresenter : public BaseScenePresenter<> {
public:
    TController* SceneController() const {
        return SceneManagement::TypedAs<TController>(BaseScenePresenter<>::SceneController());
    }

    void Initialize(SceneManagement::BaseSceneController<>& sceneController) override {
        BaseScenePresenter<>::Initialize(sceneController);
        Initialize(*SceneController());
    }

protected:
    virtual void Initialize(TController&) {}
};

}  // namespace Kestra::UI
