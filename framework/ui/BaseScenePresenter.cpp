/*
 * Owns a scene's top-level view presenters and fans the controller's lifecycle calls out to them.
 * Ownership and call order live in _presenters, while _viewPresenterLookup holds plain pointers
 * for finding one by class. Initialize empties that lookup, so presenters have to be added after
 * it.
 */
#include "framework/ui/BaseScenePresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/scenes/PoolService.h"
#include "framework/services/TypeName.h"

#include <algorithm>

namespace Kestra::UI {

BaseScenePresenter<>::~BaseScenePresenter() = default;

void BaseScenePresenter<>::Initialize(SceneManagement::BaseSceneController<>& sceneController) {
    _sceneController = &sceneController;
    _canvas = Owner().GetComponent<Engine::Canvas>();
    _viewPresenterLookup.clear();
}

// By index throughout: a presenter may add or remove presenters while it is called.
void BaseScenePresenter<>::Hide() {
    for (size_t i = 0; i < _presenters.size(); ++i) _presenters[i]->Hide();
}

void BaseScenePresenter<>::Execute() {
    for (size_t i = 0; i < _presenters.size(); ++i) _presenters[i]->Execute();
}

void BaseScenePresenter<>::Exit() {
    for (size_t i = 0; i < _presenters.size(); ++i) {
        // The reference is to the heap object, so it survives growth of the vector. If Hide
        // removes the presenter, _removed still keeps it alive for the Exit call.
        BaseViewPresenter<>& presenter = *_presenters[i];
        if (presenter.IsShowing()) presenter.Hide();
        presenter.Exit();
    }
}

void BaseScenePresenter<>::Focus() {
    for (size_t i = 0; i < _presenters.size(); ++i) _presenters[i]->Focus();
}

void BaseScenePresenter<>::Unfocus() {
    for (size_t i = 0; i < _presenters.size(); ++i) _presenters[i]->Unfocus();
}

bool BaseScenePresenter<>::Add(std::unique_ptr<BaseViewPresenter<>> viewPresenter) {
    BaseViewPresenter<>& presenter = *viewPresenter;
    // typeid on a reference gives the concrete class, even when the pointer was typed as a base.
    // Lookups match that exact class, so asking for a base class does not find it.
    std::type_index type = typeid(presenter);
    if (_viewPresenterLookup.contains(type)) {
        Engine::Log::Error("Duplicate adding view presenter " + Util::ClassName(type));
        return false;
    }
    // Stored before Inititalize runs, so the presenter can already be found by class while it sets
    // itself up. On the duplicate path above, the unique_ptr destroys the rejected presenter on
    // return.
    _viewPresenterLookup.emplace(type, &presenter);
    _presenters.push_back(std::move(viewPresenter));
    presenter.Inititalize();
    return true;
}

void BaseScenePresenter<>::RemoveViewPresenter(BaseViewPresenter<>& viewPresenter) {
    auto entry = _viewPresenterLookup.find(typeid(viewPresenter));
    // The pointer is compared too, so passing another instance of the same class does not
    // unregister the one that was added.
    if (entry != _viewPresenterLookup.end() && entry->second == &viewPresenter) _viewPresenterLookup.erase(entry);
    auto owned = std::ranges::find_if(_presenters, [&](const auto& p) { return p.get() == &viewPresenter; });
    if (owned == _presenters.end()) return;
    // Ownership moves out before the slot is erased; erasing first would destroy a presenter that
    // may still be running the calling method.
    _removed.push_back(std::move(*owned));
    _presenters.erase(owned);
}

BaseViewPresenter<>* BaseScenePresenter<>::GetViewPresenter(std::type_index type) const {
    auto entry = _viewPresenterLookup.find(type);
    if (entry != _viewPresenterLookup.end()) return entry->second;
    Engine::Log::Error("View presenter type not found " + Util::ClassName(type));
    return nullptr;
}

Engine::Transform& BaseScenePresenter<>::AddViewDynamic(const Engine::GameObject& viewTemplate) {
    Engine::GameObject& view = SceneManagement::PoolService().Spawn(viewTemplate);
    Engine::Transform& transform = view.GetTransform();
    transform.SetParent(&RootTransform());
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalPosition({});
    transform.SetAsFirstSibling();
    Engine::RectTransform& rect = Engine::RequireRectTransform(view);
    rect.SetOffsetMin({});
    rect.SetOffsetMax({});
    rect.SetPivot({0.5f, 0.5f});
    // Anchors on opposite corners, together with the zero offsets, make the view fill its parent
    // at whatever size that has.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    return transform;
}

}  // namespace Kestra::UI
