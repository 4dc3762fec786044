#pragma once
// The logic of one screen or panel: a plain object with views (components found under its root
// transform) and child presenters, so presenters form a tree. A presenter is initialized once,
// shown and hidden any number of times, and exited when its scene is left. While shown it is
// registered with the localization service as a text holder.
//
// Show: starting views → OnShow → OnShowing → starting children → localization registration.
// Hide: all views → OnHiding → all children → OnHide → localization unregistration.
// Exit: children's Exit → OnExit → OnExiting (whether shown or not).
//
// BaseViewPresenter<> is the untyped base; BaseViewPresenter<P> types Parent() as the class P.
// A presenter owns its children; its scene presenter owns the top-level ones.
#include "framework/localization/ILocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/ui/UiEvent.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/TypedAs.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/Forward.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Kestra::UI {

template <>
class BaseViewPresenter<void> : public Engine::Trackable, public Localization::ILocalizable {
public:
    // Built once the scene presenter is initialized: the context comes from its controller.
    BaseViewPresenter(BaseScenePresenter<>& scenePresenter, Engine::Transform& rootTransform);
    ~BaseViewPresenter() override;
    BaseViewPresenter(const BaseViewPresenter&) = delete;
    BaseViewPresenter& operator=(const BaseViewPresenter&) = delete;

    // The parent, or this presenter until it is added as a child.
    BaseViewPresenter* Parent() const { return _parent; }
    bool IsChildPresenter() const { return _parent != this; }
    SceneManagement::BaseContext* Context() const { return _context.Get(); }
    BaseScenePresenter<>* ScenePresenter() const { return _scenePresenter.Get(); }
    Engine::Transform* RootTransform() const;
    bool IsShowing() const { return _isShowing; }
    bool Initialized() const { return _initialized; }

    Engine::UiEvent<> OnShowing;
    Engine::UiEvent<> OnHiding;
    Engine::UiEvent<> OnExiting;

    // Once: adds the views (and hides them all), then the children, and initializes the children.
    void Inititalize();
    void Show();
    void Hide();
    // OnExecute, then the showing children's Execute; nothing while hidden.
    void Execute();
    void Exit();
    virtual void Focus() {}
    virtual void Unfocus() {}
    void OnLocalizing(Localization::SystemLanguage) override {}

    // The first child whose class is exactly T, or false with a logged error.
    template <class T>
    bool TryGetChild(T*& childPresenter) const {
        childPresenter = static_cast<T*>(FindChild(typeid(T)));
        return childPresenter != nullptr;
    }
    // The own view of class T; with `includeChildren`, else the first child's own view of class T.
    // Null with a logged error when none has one.
    template <class T>
    T* GetView(bool includeChildren) const {
        return static_cast<T*>(FindView(typeid(T), includeChildren));
    }
    template <class T>
    bool HasView() const {
        return OwnView(typeid(T)) != nullptr;
    }

protected:
    virtual void AddViews() = 0;
    virtual void AddChildren() = 0;
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnExecute() {}
    virtual void OnExit() {}

    // Adds a child presenter (shown with this one when `startingPresenter`) and returns it.
    template <class T>
    T& AddChild(std::unique_ptr<T> viewPresenter, bool startingPresenter) {
        T& child = *viewPresenter;
        Adopt(std::move(viewPresenter), startingPresenter);
        return child;
    }
    // The first view of class T under the root transform, inactive objects included, initialized
    // and kept (shown by Show when `startingView`). A view of T added before is returned again and
    // a missing one is null, each with a logged error.
    template <class T>
    T* AddView(bool startingView) {
        return static_cast<T*>(AddFoundView(typeid(T), FindUnderRoot<T>(), startingView));
    }
    // Removes this presenter from its scene presenter, hides and exits it, and returns its views'
    // objects to the pool.
    void DestroyPresenter();
    template <class T>
    void LoadScene() {
        if (SceneManagement::BaseContext* context = Context()) context->LoadSceneAsync<T>();
    }
    std::string GetLocalizedString(std::string_view id) const;
    std::string GetLocalizedString(std::string_view id, const Localization::FormatParameters& parameters) const;

private:
    template <class T>
    BaseView* FindUnderRoot() const {
        Engine::GameObject* root = _root.Get();
        return root ? root->GetComponentInChildren<T>(true) : nullptr;
    }
    BaseView* AddFoundView(std::type_index type, BaseView* found, bool startingView);
    BaseView* OwnView(std::type_index type) const;
    BaseView* FindView(std::type_index type, bool includeChildren) const;
    BaseViewPresenter* FindChild(std::type_index type) const;
    void Adopt(std::unique_ptr<BaseViewPresenter> child, bool startingPresenter);
    void Register();
    void Unregister();

    std::vector<std::pair<std::type_index, Engine::Weak<BaseView>>> _views;  // in the order added
    std::vector<Engine::Weak<BaseView>> _startingViews;
    std::vector<std::unique_ptr<BaseViewPresenter>> _children;
    std::vector<BaseViewPresenter*> _startingChildren;
    BaseViewPresenter* _parent = this;
    Engine::Weak<Engine::GameObject> _root;
    Engine::Weak<SceneManagement::BaseContext> _context;
    Engine::Weak<BaseScenePresenter<>> _scenePresenter;
    bool _isShowing = false;
    bool _initialized = false;
    bool _registered = false;
};

template <class TParent>
class BaseViewPresenter : public BaseViewPresenter<> {
public:
    using BaseViewPresenter<>::BaseViewPresenter;

    TParent* Parent() const { return SceneManagement::TypedAs<TParent>(BaseViewPresenter<>::Parent()); }
};

}  // namespace Kestra::UI
