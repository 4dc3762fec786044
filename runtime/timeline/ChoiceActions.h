#pragma once
// The choice at a level's decisive moment: it shows the options as tappable icons, waits for one
// tap and runs the tapped option's timeline. It never judges a pick; the options' timelines do
// (ending the level, or going on to the next checkpoint).
#include "engine/assets/AssetHandle.h"
#include "engine/core/Weak.h"
#include "runtime/actions/AsyncAction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}
namespace Quill::Timeline::Views {
class ChoiceView;
}
namespace Quill::Timeline {
class TimelineFactory;
}

namespace Quill::Actors {

// One option of a choice: its name (what a tap reports), the catalogue key of its icon image, and
// what runs when it is picked.
class Option {
public:
    Option(std::string name, std::string iconName, std::shared_ptr<Actions::Async::BaseAsyncAction> asyncAction)
        : _name(std::move(name)), _iconName(std::move(iconName)), _asyncAction(std::move(asyncAction)) {}

    const std::string& Name() const { return _name; }
    const std::string& IconName() const { return _iconName; }
    const std::shared_ptr<Actions::Async::BaseAsyncAction>& AsyncAction() const { return _asyncAction; }

private:
    std::string _name;
    std::string _iconName;
    std::shared_ptr<Actions::Async::BaseAsyncAction> _asyncAction;
};

}  // namespace Quill::Actors

namespace Quill::Timeline::Choice {

// Called with the tapped option's name.
using ClickAction = std::function<void(const std::string&)>;

// Spawns the "ChoiceView" template with one item per option, waits for a tap (tested once a frame)
// and runs the action of every option named as the tapped one, in list order, before it despawns
// the view and completes. The last tap before the frame's test wins. A cancellation while waiting
// leaves the view on screen; an option's error leaves it spawned, hidden.
class Choice final : public Quill::Actions::Async::BaseAsyncAction {
public:
    // `correctChoiceName` only names the intended answer in the debug log.
    explicit Choice(std::string correctChoiceName);
    ~Choice() override;
    Choice(const Choice&) = delete;
    Choice& operator=(const Choice&) = delete;

    // Appends an option; returns the same choice, so calls chain.
    Choice& AddChoice(std::string name, std::string iconName,
                      std::shared_ptr<Quill::Actions::Async::BaseAsyncAction> asyncAction);

    // The click event as the item views hold it: it reaches the choice while the choice exists.
    ClickAction OnClickOption();

    const std::vector<Quill::Actors::Option>& Options() const { return _options; }
    std::vector<Quill::Actions::Async::ActionPtr> Children() const override;
    void TakeChildren(Quill::Actions::Async::ActionList& into) override;

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    void OnClickOptionHandle(const std::string& name);
    // True when the watching tool answered. It is offered the options the view shows, the ones a
    // player could tap.
    bool OfferToWatcher(const std::vector<std::string>& shown);
    // Reports the options whose icon the catalogue lacks, at the AddChoice that named them.
    void CheckIcons() const;
    // Runs the picked option's timeline one level below the choice's run at `depth`.
    Engine::Task<> RunPicked(int depth, Engine::CancellationToken cancellationToken);

    const std::string _correctChoiceName;
    std::vector<Quill::Actors::Option> _options;
    std::vector<Engine::Lua::ScriptPlace> _optionPlaces;  // where each option was added
    std::string _choiceName;  // the option tapped last
    bool _isClicked = false;
    Engine::Weak<Quill::Timeline::Views::ChoiceView> _choiceView;
    Engine::AssetHandle<Engine::GameObject> _loader;  // the view template, held for the run
    Engine::Weak<Engine::GameObject> _viewObject;
};

// The factory operation Choice(choiceName).
struct ChoiceTimeline {
    static std::shared_ptr<Timeline::Choice::Choice> Choice(const Quill::Timeline::TimelineFactory& timelineFactory,
                                                            std::string choiceName);
};

}  // namespace Quill::Timeline::Choice
