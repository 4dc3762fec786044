#include "framework/states/State.h"

namespace Kestra::StateMachine {

bool State::IsActive() const {
    MachineInterface* machine = Machine();
    return machine && machine->IsCurrentState(typeid(*this));
}

void State::SetMachine(MachineInterface* machine) {
    _machine = machine;
    _machineLife = machine ? machine->Lifetime() : nullptr;
}

EmptyState& EmptyState::NullState() {
    static EmptyState instance;
    return instance;
}

}  // namespace Kestra::StateMachine
