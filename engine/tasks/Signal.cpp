/*
 * Wakes the one parked waiter when the signal is set or destroyed, clearing _waiter before the
 * wake.
 */
#include "engine/tasks/Signal.h"

#include <utility>

namespace Engine {

Signal::~Signal() {
    if (Awaiter* waiter = std::exchange(_waiter, nullptr)) {
        waiter->canceled = true;
        detail::Wake(*waiter);
    }
}

void Signal::Set() {
    if (_set) return;
    _set = true;
    if (Awaiter* waiter = std::exchange(_waiter, nullptr)) detail::Wake(*waiter);
}

}  // namespace Engine
