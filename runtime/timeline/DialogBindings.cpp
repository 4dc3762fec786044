/*
 * Exposes speech bubbles to level scripts: it registers the action class with its base and no
 * methods of its own, then adds the creating operation to the timeline factory.
 */
#include "runtime/timeline/DialogBindings.h"

#include "engine/lua/Class.h"
#include "runtime/timeline/DialogActions.h"
#include "runtime/timeline/TimelineFactory.h"

namespace Quill::Timeline::Dialog {

void RegisterDialogTimeline(Engine::Lua::Environment& env,
                            Engine::Lua::Class<Quill::Timeline::TimelineFactory>& factory) {
    Engine::Lua::Class<Timeline::Dialog::ShowDialog>(env, "ShowDialog").Base<Quill::Actions::Async::BaseAsyncAction>();
    factory.Method("ShowDialog", &DialogTimeline::ShowDialog);
}

}  // namespace Quill::Timeline::Dialog
