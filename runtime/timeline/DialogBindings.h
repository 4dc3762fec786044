#pragma once
// What level scripts see of speech bubbles:
//   timelineFactory:ShowDialog("l1_mira_home", true, "left", 44, 900, 1400, -170, 360, 0)
// (localizeId, autoHide, positionType, fontSize, typingMs, timeSleep, offsetX, offsetY,
// offsetTailX; typingMs and timeSleep are whole milliseconds).
namespace Engine::Lua {
class Environment;
template <class T>
class Class;
}  // namespace Engine::Lua
namespace Quill::Timeline {
class TimelineFactory;
}

namespace Quill::Timeline::Dialog {

// Adds the operation ShowDialog(...) to the factory's class and registers ShowDialog as an action;
// BaseAsyncAction must be registered before.
void RegisterDialogTimeline(Engine::Lua::Environment& env,
                            Engine::Lua::Class<Quill::Timeline::TimelineFactory>& factory);

}  // namespace Quill::Timeline::Dialog
