/*
 * Runs a tree of presenters over views that they hold weakly. Inititalize builds the tree from the
 * top, with AddViews and AddChildren supplying the parts through AddFoundView and Adopt; Show,
 * Hide, Execute and Exit then pass from a presenter to its children. _isShowing makes a repeated
 * Show or Hide do nothing, and _registered keeps localization registration and unregistration
 * paired.
 */
#include "framework/ui/BaseViewPresenter.h"

#include "framework/localization/NullLocalizationService.h"
#include "engine/core/Log.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/scenes/PoolService.h"
#include "framework/services/TypeName.h"
#include "framework/ui/BaseScenePresenter.h"

#include <algorithm>

namespace Kestra::UI {

namespace {

// Looked up at each call, so a service registered later is picked up; until then the null object
// spares callers a check.
Localization::ILocalizationService& LocalizationService() {
    static Localization::NullLocalizationService none;
    auto* service = Services::ServiceLocator::GetService<Localization::ILocalizationService>();
    return service ? *service : none;
}

}  // namespace

BaseViewPresenter<>::BaseViewPresenter(BaseScenePresenter<>& scenePresenter, Engine::Transform& rootTransform)
    : _root(&rootTransform.Owner()), _scenePresenter(&scenePresenter) {
    if (SceneManagement::BaseSceneController<>* controller = scenePresenter.SceneController())
        _context = controller->Context();
}

// A presenter that goes while shown must not stay behind in the service.
BaseViewPresenter<>::~BaseViewPresenter() { Unregister(); }

Engine::Transform* BaseViewPresenter<>::RootTransform() const {
    Engine::GameObject* root = _root.Get();
    return root ? &root->GetTransform() : nullptr;
}

void BaseViewPresenter<>::Inititalize() {
    if (_initialized) return;
    _initialized = true;
    AddViews();
    // An index stays usable if a call inside the loop adds to the vector and makes it reallocate;
    // an iterator would not. The same holds for the indexed loops below.
    for (size_t i = 0; i < _views.size(); ++i)
        if (BaseView* view = _views[i].second.Get()) view->Hide();
    AddChildren();
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->Inititalize();
}

void BaseViewPresenter<>::Show() {
    if (_isShowing) return;
    _isShowing = true;
    for (size_t i = 0; i < _startingViews.size(); ++i)
        if (BaseView* view = _startingViews[i].Get()) view->Show();
    OnShow();
    OnShowing.Invoke();
    for (size_t i = 0; i < _startingChildren.size(); ++i) _startingChildren[i]->Show();
    // Last, so a service that refreshes its holders at registration reaches this one after OnShow
    // and the starting children are done.
    Register();
}

void BaseViewPresenter<>::Hide() {
    if (!_isShowing) return;
    _isShowing = false;
    for (size_t i = 0; i < _views.size(); ++i)
        if (BaseView* view = _views[i].second.Get()) view->Hide();
    OnHiding.Invoke();
    // Covers children shown later by hand as well as the starting ones; a child that is not
    // showing returns at once.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->Hide();
    OnHide();
    Unregister();
}

void BaseViewPresenter<>::Execute() {
    if (!_isShowing) return;
    OnExecute();
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i]->IsShowing()) _children[i]->Execute();
}

void BaseViewPresenter<>::Exit() {
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->Exit();
    OnExit();
    OnExiting.Invoke();
}

void BaseViewPresenter<>::Register() {
    LocalizationService().Register(*this);
    _registered = true;
}

void BaseViewPresenter<>::Unregister() {
    // Hide and the destructor both come here; after a Register the flag lets only the first of
    // them through.
    if (!_registered) return;
    _registered = false;
    LocalizationService().Unregister(*this);
}

void BaseViewPresenter<>::Adopt(std::unique_ptr<BaseViewPresenter> child, bool startingPresenter) {
    child->_parent = this;
    // The raw pointer is taken before the move below empties `child`. It stays valid when
    // _children grows, because only the owning pointers move, not the presenters.
    if (startingPresenter) _startingChildren.push_back(child.get());
    _children.push_back(std::move(child));
}

BaseViewPresenter<>* BaseViewPresenter<>::FindChild(std::type_index type) const {
    for (const auto& child : _children) {
        const BaseViewPresenter& presenter = *child;
        // Compares the run-time class exactly, so a child derived from the requested class does
        // not match.
        if (std::type_index(typeid(presenter)) == type) return child.get();
    }
    Engine::Log::Error("Child does not exist " + Util::ClassName(type));
    return nullptr;
}

BaseView* BaseViewPresenter<>::OwnView(std::type_index type) const {
    auto entry = std::ranges::find(_views, type, [](const auto& view) { return view.first; });
    return entry == _views.end() ? nullptr : entry->second.Get();
}

BaseView* BaseViewPresenter<>::FindView(std::type_index type, bool includeChildren) const {
    if (BaseView* view = OwnView(type)) return view;
    // Goes one level down only: a grandchild's view is not found. OwnView does not log, so a miss
    // gives one error here instead of one for each presenter asked.
    if (includeChildren)
        for (const auto& child : _children)
            if (BaseView* view = child->OwnView(type)) return view;
    Engine::Log::Error("View does not exist " + Util::ClassName(type));
    return nullptr;
}

BaseView* BaseViewPresenter<>::AddFoundView(std::type_index type, BaseView* found, bool startingView) {
    // The first call for a class decides: AddView(false) followed by AddView(true) returns the
    // same view but leaves it out of _startingViews.
    if (BaseView* existing = OwnView(type)) {
        Engine::Log::Error("Duppicated view " + Util::ClassName(type));
        return existing;
    }
    if (!found) {
        Engine::Log::Error("View does not exist " + Util::ClassName(type));
        return nullptr;
    }
    found->Initialize();
    _views.emplace_back(typeid(*found), found);
    if (startingView) _startingViews.emplace_back(found);
    found->SetViewPresenter(this);
    return found;
}

void BaseViewPresenter<>::DestroyPresenter() {
    if (BaseScenePresenter<>* scenePresenter = ScenePresenter()) scenePresenter->RemoveViewPresenter(*this);
    // Hide and Exit come before the despawning so that OnHide and OnExit still find the views.
    // Hide does nothing when not showing; Exit runs either way.
    Hide();
    Exit();
    for (const auto& [type, view] : _views)
        if (BaseView* live = view.Get()) SceneManagement::PoolService().Despawn(live->Owner());
}

std::string BaseViewPresenter<>::GetLocalizedString(std::string_view id) const {
    return LocalizationService().GetLocalizedString(id);
}

std::string BaseViewPresenter<>::GetLocalizedString(std::string_view id,
                                                    const Localization::FormatParameters& parameters) const {
    return LocalizationService().GetLocalizedString(id, parameters);
}

}  // namespace Kestra::UI
