/*
 * Creates the shared EmptyState on the first NullState call.
 */
#include "framework/states/State.h"

namespace Kestra::StateMachine {

EmptyState& EmptyState::NullState() {
    static EmptyState instance;
    return instance;
}

}  // namespace Kestra::StateMachine
