/*
 * The path starts at MakeNode, which stores the callbacks given by a test. Once the scene
 * presenter or a parent initializes the node, those callbacks add its views and children, and
 * later calls leave their traces in `journal`. Classes are numbered by template argument because
 * the framework finds views and child presenters by class. PresenterFixture wires the scene
 * together and empties the journal last, so setup leaves no entries behind.
 */
#pragma once
// A small UI for the presenter tests: views and presenters that write what happens to them into
// `journal`, a localization service that journals registrations, and a scene whose presenter has
// been initialized by an entered controller.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseScenePresenter.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"
#include "tests/framework/scenes/SceneTestTypes.h"

#include <functional>
#include <map>
#include <string>

namespace Testing {

// Entries use the number, not the object's name: MakeView<1>("A") is journaled as View1. They are
// written before the base call, so a Hide that changes nothing is still recorded.
template <int N>
class TestView : public Engine::ComponentOf<TestView<N>, Kestra::UI::BaseView> {
public:
    void Show() override {
        journal.push_back(Name() + ".Show");
        Kestra::UI::BaseView::Show();
    }
    void Hide() override {
        journal.push_back(Name() + ".Hide");
        Kestra::UI::BaseView::Hide();
    }

private:
    static std::string Name() { return "View" + std::to_string(N); }
};

// A presenter whose views and children are given by the test; N makes each a class of its own.
class Node : public Kestra::UI::BaseViewPresenter<> {
public:
    using Build = std::function<void(Node&)>;
    Node(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root, std::string name, Build views,
         Build children)
        : BaseViewPresenter(scenePresenter, root),
          _name(std::move(name)),
          _views(std::move(views)),
          _children(std::move(children)) {
        // The events get entries of their own, apart from the hooks below, so a test can tell
        // "Parent.OnShow" from "Parent.Showing" and check which comes first.
        OnShowing.AddListener([this] { Write("Showing"); });
        OnHiding.AddListener([this] { Write("Hiding"); });
        OnExiting.AddListener([this] { Write("Exiting"); });
    }

    using BaseViewPresenter::AddChild;
    using BaseViewPresenter::AddView;
    using BaseViewPresenter::DestroyPresenter;
    using BaseViewPresenter::GetLocalizedString;
    const std::string& Name() const { return _name; }

protected:
    void AddViews() override {
        // A test may leave either callback out, and calling an empty std::function would throw.
        if (_views) _views(*this);
    }
    void AddChildren() override {
        if (_children) _children(*this);
    }
    void OnShow() override { Write("OnShow"); }
    void OnHide() override { Write("OnHide"); }
    void OnExecute() override { Write("OnExecute"); }
    void OnExit() override { Write("OnExit"); }

private:
    void Write(const char* what) { journal.push_back(_name + "." + what); }

    std::string _name;
    Build _views;
    Build _children;
};

// N adds no behaviour. It only gives a node a distinct type, so that it can be found among its
// siblings by exact class.
template <int N>
class NodeOf : public Node {
public:
    using Node::Node;
};

// Types its parent: a child of another class than P is a type error on Parent().
template <class P>
class TypedNode : public Kestra::UI::BaseViewPresenter<P> {
public:
    using Kestra::UI::BaseViewPresenter<P>::BaseViewPresenter;

protected:
    // A typed node has nothing to add. It is not a Node either, so the journaling service cannot
    // register it, and tests should add it as not starting.
    void AddViews() override {}
    void AddChildren() override {}
};

// Answers with fixed text derived from the id, so a test can tell that a string came through the
// service without loading any translations.
class JournalingLocalization final : public Kestra::Localization::ILocalizationService {
public:
    Kestra::Localization::SystemLanguage CurrentLanguage() const override {
        return Kestra::Localization::SystemLanguage::English;
    }
    void SetLanguage(Kestra::Localization::SystemLanguage) override {}
    bool SupportLanguage(Kestra::Localization::SystemLanguage) const override { return true; }
    void ApplyCurrentLanguage() override {}
    void ClearListeners() override {}
    std::vector<std::string> TextIds() const override { return {}; }
    void Register(Kestra::Localization::ILocalizable& holder) override {
        // Throws std::bad_cast for a holder that is not a Node. The cast works here because the
        // presenter is still complete when it registers.
        _names[&holder] = dynamic_cast<Node&>(holder).Name();
        journal.push_back("Register " + _names[&holder]);
    }
    // By the name kept at registration: a presenter unregisters from its base destructor too.
    void Unregister(Kestra::Localization::ILocalizable& holder) override {
        // The name is not erased, so a repeated call would be journaled under the same name and
        // show up as a duplicate.
        journal.push_back("Unregister " + _names[&holder]);
    }
    std::string GetLocalizedString(std::string_view id) const override { return "text of " + std::string(id); }
    std::string GetLocalizedString(std::string_view id,
                                   const Kestra::Localization::FormatParameters& parameters) const override {
        // Only the number of parameters is shown: {5LL} for "Coins" gives "text of Coins with 1".
        return "text of " + std::string(id) + " with " + std::to_string(parameters.size());
    }

private:
    // The pointers serve as keys only and are never followed, so an entry may outlast its
    // presenter.
    std::map<const Kestra::Localization::ILocalizable*, std::string> _names;
};

class PresenterControllerScene
    : public Engine::ComponentOf<PresenterControllerScene, Kestra::SceneManagement::BaseSceneController<>> {
public:
    void RequestAssets() override {}
    // Hands the controller its presenter directly. The fixture does this before Initialize and
    // Enter, which then work on that presenter.
    void Attach(Kestra::UI::BaseScenePresenter<>& presenter) { _scenePresenter = &presenter; }
};

class PresenterFixture : public SceneFlowFixture {
protected:
    Kestra::Services::ServiceRegistration localizationService;

    PresenterFixture() {
        // The service stays registered for as long as the returned registration is held, which
        // here is the life of the fixture.
        localizationService = Kestra::Services::ServiceLocator::Scoped<Kestra::Localization::ILocalizationService>(
            std::make_unique<JournalingLocalization>());
        root.AddComponent<Engine::RectTransform>().SetSizeDelta({400, 300});
        controller.Attach(scenePresenter);
        controller.Initialize(context);
        // After this, presenters added to the scene presenter are initialized straight away, which
        // tests rely on when they use a node right after AddViewPresenter.
        controller.Enter();
        journal.clear();
    }

    // A view object under the scene's root: a canvas, a group-less view of class TestView<N> and a
    // touch receiver below it.
    template <int N>
    TestView<N>& MakeView(const std::string& name, bool active = true) {
        Engine::GameObject& object = world().CreateObject(name, &root.GetTransform());
        object.AddComponent<Engine::Canvas>();
        auto& view = object.AddComponent<TestView<N>>();
        world().CreateObject(name + "Button", &object.GetTransform()).AddComponent<Engine::TouchReceiver>();
        // Switched last, once the canvas, the view and the receiver are all in place.
        object.SetActive(active);
        return view;
    }
    template <int N>
    std::unique_ptr<NodeOf<N>> MakeNode(const std::string& name, Node::Build views = {}, Node::Build children = {}) {
        // The caller owns the node, and it stays uninitialized until it is handed to
        // AddViewPresenter or AddChild, or initialized by hand.
        return std::make_unique<NodeOf<N>>(scenePresenter, root.GetTransform(), name, std::move(views),
                                           std::move(children));
    }

    // These members are initialized in the order written and before the constructor's body runs.
    // `root` has to stay ahead of the two components created on it.
    TestContext& context = world().CreateObject("Context").AddComponent<TestContext>();
    Engine::GameObject& root = world().CreateObject("Canvas");
    TestScenePresenter& scenePresenter = root.AddComponent<TestScenePresenter>();
    PresenterControllerScene& controller = root.AddComponent<PresenterControllerScene>();
};

}  // namespace Testing
