#pragma once
// What level scripts see of choices:
//   local choice = timelineFactory:Choice("Pond")
//   choice:AddChoice("Pond", "IconPond", jump):AddChoice("Can", "IconWateringCan", look)
namespace Engine::Lua {
class Environment;
template <class T>
class Class;
}  // namespace Engine::Lua
namespace Quill::Timeline {
class TimelineFactory;
}

namespace Quill::Timeline::Choice {

// Adds the operation Choice(choiceName) to the factory's class and registers Choice as an action;
// BaseAsyncAction must be registered before.
void RegisterChoiceTimeline(Engine::Lua::Environment& env,
                            Engine::Lua::Class<Quill::Timeline::TimelineFactory>& factory);

}  // namespace Quill::Timeline::Choice
