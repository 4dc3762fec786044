/*
 * Runs a state machine in which a change is noted when requested and carried out by Tick.
 * InitializeStateMachine has to come first: it fills the list of states, picks the initial one and
 * marks it for entering; until then Tick returns at once. The change methods set the next state
 * and the exit flag, which Tick clears before it calls the states. States are held by references
 * that can go empty, so a state may be gone when it is needed.
 */
#include "framework/states/MachineBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/services/TypeName.h"
#include "framework/states/State.h"
#include "framework/states/StateTypes.h"

namespace Kestra::StateMachine {

using Util::ClassName;

std::string MachineMismatchMessage(const MachineInterface& machine, bool askedForMachineState,
                                   bool askedForMachineBehaviour) {
    std::string explanation = ".GetMachine() cannot return the type you requested!";
    // MachineState derives from MachineBehaviour, so a requested class derived from it sets both
    // flags; this test has to come first.
    if (askedForMachineState)
        explanation += "\tYour machine is derived from MachineBehaviour not MachineState!";
    else if (askedForMachineBehaviour)
        explanation += "\tYour machine is derived from MachineState not MachineBehaviour!";
    else
        explanation += "\n";
    return machine.Name() + explanation + std::bad_cast().what();
}

bool MachineBehaviour::IsInDefaultState() const {
    StateInterface* current = CurrentState();
    return current && _startingState && typeid(*current) == *_startingState;
}

void MachineBehaviour::InitializeStateMachine() {
    _isInitialized = true;
    AddState(EmptyState::NullState());
    // A nested machine is a component and a state at once, so the machine must not collect itself
    // here.
    for (const auto& component : Owner().Components())
        if (auto* state = dynamic_cast<StateInterface*>(component.get());
            state && component.get() != static_cast<Engine::Component*>(this))
            AddState(*state);
    AddStatesManually();

    // An initial state already set, for instance in AddStatesManually, is kept. Otherwise the
    // starting class applies, and the lookup throws if no such state was collected.
    if (!InitialState()) {
        if (_startingState)
            SetInitialState(*_startingState);
        else
            _initialState = &EmptyState::NullState();
    }
    _previousState = _currentState = _initialState;

    // A state's own initialization may add or remove states: walk a copy.
    auto states = _states;
    for (auto& [type, state] : states)
        if (StateInterface* live = state.Get()) live->InitializeStateMachine();
    _onEnter = true;
    _onExit = false;
}

// Drops a pending change as well. The initial state also becomes the previous one.
void MachineBehaviour::Reset() {
    _onEnter = true;
    _onExit = false;
    _nextState = {};
    _previousState = _currentState = _initialState;
    auto states = _states;
    for (auto& [type, state] : states)
        if (StateInterface* live = state.Get()) live->Reset();
}

void MachineBehaviour::Tick() {
    if (!_isInitialized) return;
    // With A current, ChangeState to B and then to C before a tick gives A.Exit, C.Enter,
    // C.Execute: only the last request counts.
    if (_onExit) {
        // The request is taken before the states run, so one made inside Exit or Enter stays
        // pending for the next tick instead of being applied (or lost) halfway through this one.
        StateRef next = _nextState;
        _nextState = {};
        _onExit = false;
        _onEnter = true;
        if (StateInterface* old = CurrentState()) old->Exit();
        _previousState = _currentState;
        _currentState = next;
        if (StateInterface* entered = CurrentState()) entered->Enter();
        _onEnter = false;
    } else if (_onEnter) {
        if (StateInterface* current = CurrentState()) current->Enter();
        _onEnter = false;
    }
    StateInterface* current = CurrentState();
    if (!current) ThrowNoCurrentState();
    current->Execute();
}

void MachineBehaviour::ThrowNoCurrentState() const {
    if (!InitialState())
        throw std::logic_error("\n" + Name() + ".currentState is null when calling Execute()!\tDid you set initial state?\n");
    throw std::logic_error("\n" + Name() + ".currentState is null when calling Execute()!\tDid you change state to a valid state?\n");
}

// Asking for the current state's own class is a full change too: it exits and enters again. An
// unknown class is logged and leaves any pending change as it was.
void MachineBehaviour::ChangeState(std::type_index type) {
    const StateRef* found = Find(type);
    if (!found) {
        Engine::Log::Error("Missing state " + ClassName(type) + " on machine " + Name());
        return;
    }
    _nextState = *found;
    _onExit = true;
}

// Needs no lookup among the stored states, so it works even after RemoveAllStates.
void MachineBehaviour::ChangeToEmptyState() {
    _nextState = &EmptyState::NullState();
    _onExit = true;
}

void MachineBehaviour::BackToDefaultState() {
    if (_startingState) ChangeState(*_startingState);
}

// A change records the state it left, so after A to B, two calls a tick apart lead to A and then
// to B again.
void MachineBehaviour::BackToPreviousState() {
    if (StateInterface* previous = PreviousState())
        ChangeState(typeid(*previous));
    else
        BackToDefaultState();
}

bool MachineBehaviour::IsInEmptyState() const { return CurrentState() == &EmptyState::NullState(); }

bool MachineBehaviour::IsCurrentState(std::type_index type) const {
    StateInterface* current = CurrentState();
    return current && typeid(*current) == type;
}

// Takes effect at the next initialization or Reset and leaves the current state alone; throws for
// a class that is not stored.
void MachineBehaviour::SetInitialState(std::type_index type) { _initialState = &GetState(type); }

StateInterface& MachineBehaviour::GetState(std::type_index type) const {
    const StateRef* found = Find(type);
    StateInterface* state = found ? found->Get() : nullptr;
    if (!state) throw std::out_of_range("The machine " + Name() + " has no state " + ClassName(type));
    return *state;
}

void MachineBehaviour::LogMissingState(std::type_index type) const {
    Engine::Log::Error("Missing State: " + ClassName(type));
}

bool MachineBehaviour::AddState(StateInterface& state) { return AddState(typeid(state), state); }

// The first state under a key stays: a duplicate gives false, and its machine link is not touched.
bool MachineBehaviour::AddState(std::type_index type, StateInterface& state) {
    if (Find(type)) return false;
    state.SetMachine(this);
    _states.emplace_back(type, &state);
    return true;
}

bool MachineBehaviour::AddState(std::type_index type) {
    if (Find(type)) return false;
    Engine::Component* component = nullptr;
    // A component of exactly this class is reused; one is added to the object only when none is
    // there.
    for (const auto& candidate : Owner().Components()) {
        const Engine::Component& found = *candidate;
        if (typeid(found) == type) component = candidate.get();
    }
    if (!component) component = StateTypes::AddTo(type, Owner());
    auto* state = dynamic_cast<StateInterface*>(component);
    if (!state) throw std::invalid_argument(ClassName(type) + " is not a state class the machine can add");
    return AddState(type, *state);
}

// Only the list entry goes. A removed state that is current or pending still runs while it lives,
// because those references are held apart from the list.
void MachineBehaviour::RemoveState(std::type_index type) {
    std::erase_if(_states, [type](const auto& entry) { return entry.first == type; });
}

const StateRef* MachineBehaviour::Find(std::type_index type) const {
    for (const auto& [key, state] : _states)
        if (key == type) return &state;
    return nullptr;
}

std::string MachineBehaviour::Name() const { return Owner().Name(); }

void MachineBehaviour::SetName(std::string name) { Owner().SetName(std::move(name)); }

}  // namespace Kestra::StateMachine
