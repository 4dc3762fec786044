#include "engine/tasks/Signal.h"

#include <utility>

namespace Engine {

Signal::~Signal() {
    if (Awaiter* waiter = std::exchange(waiter_, nullptr)) {
        waiter->canceled = true;
        detail::Wake(*waiter);
    }
}

void Signal::Set() {
    if (set_) return;
    set_ = true;
    if (Awaiter* waiter = std::exchange(waiter_, nullptr)) detail::Wake(*waiter);
}

}  // namespace Engine
