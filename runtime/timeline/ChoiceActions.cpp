#include "runtime/timeline/ChoiceActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "framework/services/IPoolService.h"
#include "runtime/timeline/ChoiceView.h"
#include "runtime/timeline/ImmediateAction.h"
#include "runtime/timeline/TimelineTrace.h"

#include <stdexcept>

namespace Modules::Timeline::Choice {

using Quill::Actors::Option;
using Quill::Timeline::PoolService;

Choice::Choice(std::string correctChoiceName) : correctChoiceName(std::move(correctChoiceName)) {
    Engine::Log::Line("Choice " + this->correctChoiceName);
}

Choice& Choice::AddChoice(std::string name, std::string iconName,
                          std::shared_ptr<Quill::Actions::Async::BaseAsyncAction> asyncAction) {
    Engine::Log::Line("AddChoice " + name);
    options.emplace_back(std::move(name), std::move(iconName), std::move(asyncAction));
    return *this;
}

ClickAction Choice::OnClickOption() {
    // A pooled view may outlive the choice that filled it.
    return [weak = weak_from_this()](const std::string& name) {
        if (auto self = weak.lock()) static_cast<Choice&>(*self).OnClickOptionHandle(name);
    };
}

void Choice::OnClickOptionHandle(const std::string& name) {
    Engine::Log::Line("OnClickOptionHandle " + name);
    choiceName = name;
    isClicked = true;
}

Engine::Task<> Choice::OnExecute(Engine::CancellationToken cancellationToken) {
    Engine::Log::Line("Choice OnExecute " + correctChoiceName);
    isClicked = false;
    loader = co_await Quill::Timeline::LoadTemplate("ChoiceView");
    Engine::GameObject& copy = PoolService().Spawn(*loader.Result(), Engine::Vec3{}, Engine::Rotation::Identity());
    viewObject = &copy;
    choiceView = copy.GetComponent<Game::Views::ChoiceView>();
    if (!choiceView) throw std::runtime_error("The template ChoiceView has no ChoiceView component");
    for (const Option& option : options) choiceView->SetOption(option, OnClickOption());
    choiceView->Show();
    const bool answered = OfferToWatcher();

    co_await Engine::WaitUntil([this] { return isClicked; }, cancellationToken);
    isClicked = false;
    // The watcher knows its own answers; a real tap it learns here.
    if (!answered)
        Quill::Timeline::TimelineTrace::Emit("choicePicked", {{"choice", correctChoiceName}, {"picked", choiceName}});
    co_await RunPicked(cancellationToken);

    loader.Release();
    if (viewObject) PoolService().Despawn(*viewObject);
}

// A watching tool (the level player) may answer in the player's place.
bool Choice::OfferToWatcher() {
    std::vector<std::string> names;
    for (const Option& option : options) names.push_back(option.Name());
    auto picked = Quill::Timeline::TimelineTrace::OfferChoice(correctChoiceName, names);
    if (picked) OnClickOptionHandle(*picked);
    return picked.has_value();
}

Engine::Task<> Choice::RunPicked(Engine::CancellationToken cancellationToken) {
    // By index and by copy: a script's action may add options while it runs.
    for (size_t i = 0; i < options.size(); ++i) {
        Option option = options[i];
        if (option.Name() != choiceName) continue;
        if (choiceView) choiceView->Hide();
        co_await option.AsyncAction()->Execute(cancellationToken);
    }
}

std::shared_ptr<Choice> ChoiceTimeline::Choice(const Quill::Timeline::TimelineFactory&, std::string choiceName) {
    return std::make_shared<Timeline::Choice::Choice>(std::move(choiceName));
}

}  // namespace Modules::Timeline::Choice
