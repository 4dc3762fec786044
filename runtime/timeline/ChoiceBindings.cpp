/*
 * Exposes choices to level scripts: it registers the action class with its base and AddChoice,
 * then gives the timeline factory the operation that creates one.
 */
#include "runtime/timeline/ChoiceBindings.h"

#include "engine/lua/Class.h"
#include "runtime/timeline/ChoiceActions.h"
#include "runtime/timeline/TimelineFactory.h"

namespace Quill::Timeline::Choice {

void RegisterChoiceTimeline(Engine::Lua::Environment& env,
                            Engine::Lua::Class<Quill::Timeline::TimelineFactory>& factory) {
    Engine::Lua::Class<Timeline::Choice::Choice>(env, "Choice")
        .Base<Quill::Actions::Async::BaseAsyncAction>()
        .Method("AddChoice", &Timeline::Choice::Choice::AddChoice);
    factory.Method("Choice", &ChoiceTimeline::Choice);
}

}  // namespace Quill::Timeline::Choice
