#pragma once
// The generic bases of controllers and presenters with their default arguments: the untyped base
// of each is the <> form (BaseSceneController<>, BaseScenePresenter<>, BaseViewPresenter<>), the
// typed variants name their collaborators' classes. Declared once here because controllers and
// presenters refer to each other.

namespace Kestra::SceneManagement {
class BaseContext;
// TContext: the context class; TPresenter: the scene presenter class (both need TContext).
template <class TContext = void, class TPresenter = void>
class BaseSceneController;
}  // namespace Kestra::SceneManagement

namespace Kestra::UI {
// TController: the scene controller class.
template <class TController = void>
class BaseScenePresenter;
// TParent: the parent presenter class.
template <class TParent = void>
class BaseViewPresenter;
class BaseView;
}  // namespace Kestra::UI
