/*
 * Runs a choice as one awaitable action. Options and the script places that added them are
 * collected first; a run then spawns a pooled view, fills it and waits until a pick is recorded. A
 * pick comes from an item's click or from the watching tool, and both end in the same handler,
 * which stores the name and raises the flag the waiting coroutine tests. The name is then matched
 * against the options, and the matching actions run before the view returns to the pool.
 */
#include "runtime/timeline/ChoiceActions.h"

#include "runtime/actions/ActionGraph.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "framework/services/IPoolService.h"
#include "runtime/timeline/ChoiceView.h"
#include "runtime/timeline/ContentProblem.h"
#include "runtime/timeline/ImmediateAction.h"
#include "runtime/timeline/TimelineTrace.h"

#include <stdexcept>

namespace Quill::Timeline::Choice {

using Quill::Actors::Option;
using Quill::Timeline::PoolService;

Choice::Choice(std::string correctChoiceName) : _correctChoiceName(std::move(correctChoiceName)) {
    Engine::Log::Line("Choice " + _correctChoiceName);
}

// Called from this class's own destructor, where the virtual Children and TakeChildren still
// resolve to it; in a base destructor they no longer would.
Choice::~Choice() { Quill::Actions::Async::ReleaseChildren(*this); }

std::vector<Quill::Actions::Async::ActionPtr> Choice::Children() const {
    std::vector<Quill::Actions::Async::ActionPtr> children;
    for (const auto& option : _options) children.push_back(option.AsyncAction());
    return children;
}

void Choice::TakeChildren(Quill::Actions::Async::ActionList& into) {
    for (const auto& option : _options) into.push_back(option.AsyncAction());
    _options.clear();
}

Choice& Choice::AddChoice(std::string name, std::string iconName,
                          std::shared_ptr<Quill::Actions::Async::BaseAsyncAction> asyncAction) {
    // Must come before the emplace below, which moves asyncAction away and leaves it empty.
    if (asyncAction) Quill::Actions::Async::AdoptChild(*this, *asyncAction);
    Engine::Log::Line("AddChoice " + name);
    _options.emplace_back(std::move(name), std::move(iconName), std::move(asyncAction));
    // Grows in step with _options, because CheckIcons reports option i at place i.
    _optionPlaces.push_back(Engine::Lua::CallerPlace());
    return *this;
}

ClickAction Choice::OnClickOption() {
    // A pooled view may outlive the choice that filled it.
    return [weak = weak_from_this()](const std::string& name) {
        if (auto self = weak.lock()) static_cast<Choice&>(*self).OnClickOptionHandle(name);
    };
}

// Shared by taps and the watcher. It only records the pick, so no option's action ever starts
// inside a click callback.
void Choice::OnClickOptionHandle(const std::string& name) {
    Engine::Log::Line("OnClickOptionHandle " + name);
    _choiceName = name;
    _isClicked = true;
}

Engine::Task<> Choice::OnExecute(Engine::CancellationToken cancellationToken) {
    Engine::Log::Line("Choice OnExecute " + _correctChoiceName);
    // Cleared before any item can be tapped and before the watcher is asked, so an answer given
    // ahead of the wait is kept.
    _isClicked = false;
    const int depth = Quill::Actions::Async::RunDepth();
    _loader = co_await Quill::Timeline::LoadTemplate("ChoiceView");
    Engine::GameObject& copy = PoolService().Spawn(*_loader.Result(), Engine::Vec3{}, Engine::Rotation::Identity());
    _viewObject = &copy;
    _choiceView = copy.GetComponent<Quill::Timeline::Views::ChoiceView>();
    if (!_choiceView) throw std::runtime_error("The template ChoiceView has no ChoiceView component");
    CheckIcons();
    std::vector<std::string> shown;
    for (const Option& option : _options)
        if (_choiceView->SetOption(option, OnClickOption())) shown.push_back(option.Name());
    _choiceView->Show();
    // The watcher may answer inside this call; the flag is then already set when the wait below
    // first tests it.
    const bool answered = OfferToWatcher(shown);

    co_await Engine::WaitUntil([this] { return _isClicked; }, cancellationToken);
    _isClicked = false;
    // The watcher knows its own answers; a real tap it learns here.
    if (!answered)
        Quill::Timeline::TimelineTrace::Emit("choicePicked", {{"choice", _correctChoiceName}, {"picked", _choiceName}});
    co_await RunPicked(depth, cancellationToken);

    _loader.Release();
    // The reference is weak: a view destroyed while the picked action ran is simply not despawned.
    if (_viewObject) PoolService().Despawn(*_viewObject);
    Quill::Timeline::TimelineTrace::Emit("choiceRemoved", {{"choice", _correctChoiceName}});
}

void Choice::CheckIcons() const {
    if (!Engine::AssetCatalog::Exists()) return;
    const Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current();
    for (size_t i = 0; i < _options.size(); ++i)
        if (!catalog.Contains(_options[i].IconName()))
            ReportProblem(_optionPlaces[i], ProblemKind::Icon, _options[i].IconName(), catalog.Addresses());
}

// A watching tool (the level player) may answer in the player's place.
bool Choice::OfferToWatcher(const std::vector<std::string>& shown) {
    auto picked = Quill::Timeline::TimelineTrace::OfferChoice(_correctChoiceName, shown);
    if (picked) OnClickOptionHandle(*picked);
    return picked.has_value();
}

// Does not stop at the first match. With options Pond, Can, Pond and the pick Pond, the first runs
// to its end, Can is skipped, then the third runs. The size is read again on each pass, so a
// matching option added meanwhile runs too.
Engine::Task<> Choice::RunPicked(int depth, Engine::CancellationToken cancellationToken) {
    // By index and by copy: a script's action may add options while it runs.
    for (size_t i = 0; i < _options.size(); ++i) {
        Option option = _options[i];
        if (option.Name() != _choiceName) continue;
        if (_choiceView) _choiceView->Hide();
        co_await Quill::Actions::Async::StartChild(*option.AsyncAction(), depth, cancellationToken);
    }
}

// The choice has to be owned by a shared_ptr: OnClickOption uses weak_from_this(), which would
// otherwise be empty, and taps would be ignored.
std::shared_ptr<Choice> ChoiceTimeline::Choice(const Quill::Timeline::TimelineFactory&, std::string choiceName) {
    return std::make_shared<Timeline::Choice::Choice>(std::move(choiceName));
}

}  // namespace Quill::Timeline::Choice
